/*
 * Constants of the ZIP layout, kept in one place so that reading and writing agree on them.
 */
#pragma once
// The ZIP record signatures, sizes and markers our reader and writer share.

#include <cstddef>
#include <cstdint>

namespace tovimar {

// Signatures are written as little-endian numbers: 0x04034b50 is stored as the bytes 50 4b 03 04.
inline constexpr uint32_t kZipLocalHeader = 0x04034b50;
inline constexpr uint32_t kZipDirectoryRecord = 0x02014b50;
inline constexpr uint32_t kZipEndRecord = 0x06054b50;
inline constexpr uint32_t kZip64EndRecord = 0x06064b50;
inline constexpr uint32_t kZip64Locator = 0x07064b50;
// Sizes of the fixed parts only; names, extra fields and comments of variable length come on top.
inline constexpr size_t kZipLocalHeaderSize = 30;
inline constexpr size_t kZipDirectoryRecordSize = 46;
inline constexpr size_t kZipEndRecordSize = 22;
inline constexpr size_t kZip64EndRecordSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
inline constexpr uint16_t kZip64Extra = 0x0001;
inline constexpr uint16_t kZipTimestampExtra = 0x5455;
inline constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
inline constexpr uint16_t kZip64CountMarker = 0xFFFF;
inline constexpr uint16_t kZipFlagUtf8 = 0x0800;
inline constexpr uint16_t kZipStored = 0;
inline constexpr uint16_t kZipDeflated = 8;
inline constexpr uint32_t kDosDirectoryAttribute = 0x10;

}  // namespace tovimar
