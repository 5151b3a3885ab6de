#pragma once
// A cheap fingerprint of a folder: its entries' names, sizes and newest modification second, so
// that a pane notices changes without listing its folder again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovimar {

inline constexpr uint64_t kFingerprintByteMultiplier = 16777619;
inline constexpr uint64_t kFingerprintCountMultiplier = 0x9E3779B97F4A7C15;
inline constexpr uint64_t kFingerprintParentMultiplier = 0x85EBCA77C2B2AE63;
inline constexpr size_t kFingerprintEntryLimit = 50001;

// 0 when the path is not a readable folder. At most `kFingerprintEntryLimit` entries are read.
uint64_t directory_fingerprint(const std::string& path);

// The folder's fingerprint combined with its parent's; the parent adds nothing at "/".
uint64_t location_fingerprint(std::string_view location);

}  // namespace tovimar
