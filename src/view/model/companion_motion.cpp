/*
 * Movement is set up here as data: a flight with its curve, duration and flap period, a gesture
 * with its start, and the phase that goes with them. companion_fly_to leads to a perch,
 * companion_fly_off out of the window, and companion_land settles the phase from the perch chosen
 * at takeoff. Arcs and flap periods draw from the state's random generator, so each draw advances
 * it.
 */
#include "view/model/companion_motion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/translation.h"
#include "view/live_anchors.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_random.h"

namespace tovimar {
namespace {

float distance(CompanionPoint a, CompanionPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Takeoff and land are listed so that flights keep their own gestures under reduced motion.
bool calm_gesture(std::string_view name) {
    static constexpr std::array<std::string_view, 7> calm{"wink", "tilt",  "nod",    "look",
                                                          "blink", "land", "takeoff"};
    return std::find(calm.begin(), calm.end(), name) != calm.end();
}

}  // namespace

void companion_play_gesture(CompanionState& c, std::string_view name, MonoTime now) {
    if (c.reduced_motion && !calm_gesture(name)) name = "wink";
    c.gesture = CompanionGesture{std::string(name), now};
}

// A 400 px flight takes 720 ms. Flights under about 107 px take 500 ms, and those over about 973
// px take 1150 ms.
float companion_flight_ms(float d) { return std::clamp(0.75f * d + 420.0f, 500.0f, 1150.0f); }

// Control points sit a quarter and three quarters along, above the higher end, as y grows
// downwards. For 300 px the lift is 84 px times a random factor from 0.8 to just under 1.2.
// Neither point goes above y = 36.
std::pair<CompanionPoint, CompanionPoint> companion_arc_points(CompanionState& c,
                                                               CompanionPoint from,
                                                               CompanionPoint to) {
    const uint32_t r = companion_next_random(c.random_state);
    const float dx = to.x - from.x;
    const float top = std::min(from.y, to.y);
    const float lift = std::clamp(0.28f * distance(from, to), 24.0f, 120.0f) *
                       (0.8f + 0.4f * static_cast<float>(r >> 8) / 16777216.0f);
    return {{from.x + 0.25f * dx, std::max(top - lift, 36.0f)},
            {from.x + 0.75f * dx, std::max(top - 0.85f * lift, 36.0f)}};
}

void companion_fly_to(CompanionState& c, PerchTarget target, MonoTime now) {
    std::optional<CompanionPoint> p = perch_point_for_target(target);
    if (!p && target != PerchTarget::home()) {
        target = PerchTarget::home();
        p = perch_point_for_target(target);
    }
    if (!p) return;
    if (!c.position) c.position = CompanionPoint{p->x + 900, p->y - 140};
    const float d = distance(*c.position, *p);
    const bool home = target == PerchTarget::home();
    if (d < 2) {
        // Set before companion_land, which reads the perch to choose between Home and Perched.
        c.perch = std::move(target);
        c.phase = home ? CompanionPhase::Home : CompanionPhase::Perched;
        companion_land(c, now);
        // Follows the landing so that the message's own gesture replaces "land".
        companion_begin_message(c, true, now);
        return;
    }
    const auto [c1, c2] = companion_arc_points(c, *c.position, *p);
    const float flap = 240.0f + static_cast<float>(companion_next_random(c.random_state) % 120);
    c.flight = CompanionFlight{now, *c.position, c1, c2, *p, companion_flight_ms(d), flap, false,
                               false};
    // From takeoff on, `perch` names the destination, not the place being left.
    c.perch = std::move(target);
    c.phase = CompanionPhase::Flying;
    c.asleep = false;
    c.return_home_at.reset();
    companion_play_gesture(c, "takeoff", now);
}

void companion_fly_off(CompanionState& c, float x, bool fast, MonoTime now) {
    // A fast exit keeps the bubble, so the leaving line stays up during the flight.
    if (!fast) c.bubble.reset();
    if (!c.position) {
        c.phase = CompanionPhase::Hidden;
        return;
    }
    const CompanionPoint to{x, std::max(c.position->y - 90, 60.0f)};
    const auto [c1, c2] = companion_arc_points(c, *c.position, to);
    c.flight = CompanionFlight{now, *c.position, c1, c2, to, fast ? 650.0f : 800.0f,
                               fast ? 180.0f : 260.0f, true, fast};
    c.phase = CompanionPhase::FlyingOff;
    companion_play_gesture(c, "takeoff", now);
}

// Held messages are dropped here, so callers that want them call companion_take_messages first.
void companion_fly_off_annoyed(CompanionState& c, float x, bool fast, MonoTime now) {
    c.bubble.reset();
    c.waiting.reset();
    c.delayed.reset();
    c.queue.clear();
    c.overflow_count = 0;
    c.return_home_at.reset();
    c.flight.reset();
    c.jump.reset();
    c.asleep = false;
    if (!c.position) {
        c.phase = CompanionPhase::Hidden;
        return;
    }
    // Set already for the 700 ms wait before departure, so that further clicks are ignored.
    c.phase = CompanionPhase::FlyingOff;
    if (!fast || c.reduced_motion) {
        companion_fly_off(c, x, fast, now);
        return;
    }
    companion_play_gesture(c, "stomp", now);
    companion_say(c, tr("That's it. I'm out!"), 2400, now);
    c.fly_off_at = FlyOffDue{now + std::chrono::milliseconds(700), x};
}

void companion_land(CompanionState& c, MonoTime now) {
    c.bank = 0;
    // A flight out of the window keeps its phase and plays no landing.
    if (c.phase == CompanionPhase::FlyingOff) return;
    c.phase = c.perch == PerchTarget::home() ? CompanionPhase::Home : CompanionPhase::Perched;
    companion_play_gesture(c, "land", now);
}

// The wait for a home position is capped at 120 frames, so a mascot that never finds one does not
// keep the window redrawing.
bool companion_animating(const CompanionState& c) {
    return c.flight || c.gesture || c.blink_end || c.jump || c.delayed || c.fly_off_at ||
           (c.shown && c.phase == CompanionPhase::Hidden && !c.position &&
            c.frames_waiting_for_home < 120);
}

// At e = 0 the result is `a`, at e = 1 it is `d`; halfway the weights are 1/8, 3/8, 3/8 and 1/8.
CompanionPoint cubic_bezier(CompanionPoint a, CompanionPoint b, CompanionPoint c2,
                            CompanionPoint d, float e) {
    const float u = 1 - e;
    const auto axis = [&](float pa, float pb, float pc, float pd) {
        return u * u * u * pa + 3 * u * u * e * pb + 3 * u * e * e * pc + e * e * e * pd;
    };
    return {axis(a.x, b.x, c2.x, d.x), axis(a.y, b.y, c2.y, d.y)};
}

}  // namespace tovimar
