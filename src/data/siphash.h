#pragma once
// SipHash-1-3 with a 64-bit result: a keyed hash that is fast on short inputs and stable across
// runs and machines, for names of cache entries and control sockets.

#include <cstdint>
#include <string_view>

namespace tovimar {

uint64_t siphash13(std::string_view message, uint64_t key0 = 0, uint64_t key1 = 0);

}  // namespace tovimar
