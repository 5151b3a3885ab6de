#pragma once
// The mascot's random source (xorshift64*, so a seeded state repeats its choices) and the gesture
// lengths.

#include <cstdint>
#include <span>
#include <string_view>

namespace tovimar {

// The next 32-bit number; advances `state`.
uint32_t companion_next_random(uint64_t& state);

// The (r mod n)-th of the n names that differ from `previous`; the first name when none differs.
std::string_view pick_random_other(std::span<const std::string_view> names,
                                   std::string_view previous, uint32_t r);

// How long a gesture plays; 600 ms for a name without its own length.
uint32_t gesture_duration_ms(std::string_view name);

}  // namespace tovimar
