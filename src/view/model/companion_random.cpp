/*
 * Supplies the mascot's pseudo-random numbers and two helpers for gesture names: a pick that
 * avoids the previous name, and a playing time. Nothing is kept here between calls; the caller
 * owns the 64-bit state, and the pick takes a number already drawn.
 */
#include "view/model/companion_random.h"

#include <array>
#include <utility>

namespace tovimar {

// A state of 0 would stay 0 and return 0 for good, so it needs a nonzero seed.
uint32_t companion_next_random(uint64_t& state) {
    uint64_t x = state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state = x;
    return static_cast<uint32_t>((x * 0x2545F4914F6CDD1DULL) >> 32);
}

std::string_view pick_random_other(std::span<const std::string_view> names,
                                   std::string_view previous, uint32_t r) {
    size_t others = 0;
    for (std::string_view name : names) others += name != previous ? 1 : 0;
    if (others == 0) return names.empty() ? std::string_view() : names.front();
    // With names a, b, c, previous b and r = 5, others is 2 and index 1: the loop passes a, skips
    // b and returns c.
    size_t index = r % others;
    for (std::string_view name : names) {
        if (name == previous) continue;
        if (index == 0) return name;
        --index;
    }
    return names.front();
}

uint32_t gesture_duration_ms(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, uint32_t>, 21> lengths{{
        {"hop", 520},     {"ruffle", 620},  {"tilt", 1000},    {"wink", 650},
        {"wave", 1250},   {"nod", 800},     {"look", 1400},    {"flutter", 1050},
        {"dance", 1300},  {"bow", 1100},    {"stretch", 1200}, {"surprise", 720},
        {"cheer", 950},   {"point", 1400},  {"huff", 520},     {"stomp", 620},
        {"phew", 700},    {"takeoff", 160}, {"land", 220},     {"blink", 150},
        {"concern", 600},
    }};
    for (const auto& [n, ms] : lengths) {
        if (n == name) return ms;
    }
    return 600;
}

}  // namespace tovimar
