#pragma once
// SipHash-1-3 with a zero key: the stable 64-bit hash that names cache files, so that a file
// written by one run is found again by the next.

#include <cstdint>
#include <string_view>

namespace tovimar {

uint64_t sip_hash_13(std::string_view bytes);

}  // namespace tovimar
