/*
 * Assembles integers byte by byte, so `pos` needs no alignment and the host's byte order does not
 * matter; the 32-bit readers are built from two 16-bit ones and touch bytes up to pos + 3.
 */
#pragma once
// Fixed-width integers read from file bytes; the caller checks the bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tovimar {

inline uint16_t le16_at(std::string_view bytes, size_t pos) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[pos]) |
                                 static_cast<uint8_t>(bytes[pos + 1]) << 8);
}

inline uint32_t le32_at(std::string_view bytes, size_t pos) {
    // The upper half is widened to unsigned first, as shifting a promoted int by 16 could reach
    // its sign bit.
    return le16_at(bytes, pos) | static_cast<uint32_t>(le16_at(bytes, pos + 2)) << 16;
}

inline uint16_t be16_at(std::string_view bytes, size_t pos) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[pos]) << 8 |
                                 static_cast<uint8_t>(bytes[pos + 1]));
}

inline uint32_t be32_at(std::string_view bytes, size_t pos) {
    return static_cast<uint32_t>(be16_at(bytes, pos)) << 16 | be16_at(bytes, pos + 2);
}

}  // namespace tovimar
