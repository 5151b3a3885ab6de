#pragma once
// How the mascot moves: gestures, arcs between perches, flights out of the window and landings.

#include <string_view>
#include <utility>

#include "view/model/companion_state.h"

namespace tovimar {

// With reduced motion only the calm gestures play; any other plays as "wink".
void companion_play_gesture(CompanionState& c, std::string_view name, MonoTime now);

// Flies to the target's perch (home when it has none; from the upper right when it has no
// position yet); lands at once when already within 2 px.
void companion_fly_to(CompanionState& c, PerchTarget target, MonoTime now);

// The two control points of the arc from `from` to `to`.
std::pair<CompanionPoint, CompanionPoint> companion_arc_points(CompanionState& c,
                                                               CompanionPoint from,
                                                               CompanionPoint to);

// Leaves the window towards the side at `x`.
void companion_fly_off(CompanionState& c, float x, bool fast, MonoTime now);
// Drops everything it holds and leaves; when fast (and motion is not reduced) it first stomps
// and speaks its leaving line, departing 700 ms later.
void companion_fly_off_annoyed(CompanionState& c, float x, bool fast, MonoTime now);

void companion_land(CompanionState& c, MonoTime now);

// Whether the window should draw another frame for it.
bool companion_animating(const CompanionState& c);

// clamp(0.75 d + 420, 500, 1150) ms.
float companion_flight_ms(float distance);

CompanionPoint cubic_bezier(CompanionPoint a, CompanionPoint b, CompanionPoint c2,
                            CompanionPoint d, float e);

}  // namespace tovimar
