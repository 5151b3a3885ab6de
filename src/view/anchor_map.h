#pragma once
// Where parts of the window were last painted, by anchor key, for the mascot to fly to.
// Process-wide and behind a lock; recording never fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct AnchorBounds {
    float left = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const AnchorBounds&) const = default;
};

void record_anchor_bounds(std::string_view key, AnchorBounds bounds);
std::optional<AnchorBounds> anchor_bounds(std::string_view key);
// Every key recorded so far, in key order.
std::vector<std::string> anchor_keys();
// Forgets the key (its element is no longer on screen).
void remove_anchor(std::string_view key);

}  // namespace tovimar
