/*
 * Clicks, pointer moves and the on/off switch become changes to the one shared CompanionState.
 * Quick clicks lengthen a streak whose size picks a playful gesture, a huff, a stomp or a
 * departure. Both ways of leaving first collect the held messages for the caller, then start the
 * flight out, then clear `shown`; switching on resets what an earlier departure left behind.
 */
#include "view/model/companion_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/translation.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_motion.h"
#include "view/model/companion_random.h"

namespace tovimar {

namespace {
constexpr float kHeadAboveFeet = 17.98f;
}  // namespace

CompanionClickOutcome companion_on_click(CompanionState& c, float window_width, MonoTime now) {
    CompanionClickOutcome out;
    if (!c.shown || c.phase == CompanionPhase::FlyingOff) return out;
    // A gap of 700 ms or more restarts the streak at 1, so the levels below need unbroken quick
    // clicking.
    const bool quick = c.last_click && now - *c.last_click < std::chrono::milliseconds(700);
    c.click_streak = quick ? c.click_streak + 1 : 1;
    c.last_click = now;
    c.last_message_begun = now;
    if (c.click_streak >= 16) {
        c.annoyance = 2;
        const float side =
            c.position && 0.5f * window_width < c.position->x ? window_width + 80 : -80.0f;
        // Must come before companion_fly_off_annoyed, which clears the bubble and the queue and
        // would lose these messages.
        out.taken = companion_take_messages(c);
        if (c.position) {
            companion_fly_off_annoyed(c, side, true, now);
        } else {
            c.phase = CompanionPhase::Hidden;
        }
        c.shown = false;
        c.left_in_huff = true;
        out.left_in_huff = true;
        return out;
    }
    c.annoyance = c.click_streak >= 12 ? 2 : c.click_streak >= 8 ? 1 : 0;
    // Clicks in the air still lengthen the streak but play nothing, so the takeoff gesture is not
    // replaced.
    if (c.phase != CompanionPhase::Home && c.phase != CompanionPhase::Perched) return out;
    c.asleep = false;
    if (c.annoyance == 0) {
        static constexpr std::array<std::string_view, 12> playful{
            "hop", "ruffle", "tilt", "wink",    "wave",    "nod",
            "look", "flutter", "dance", "bow", "stretch", "surprise"};
        const std::string_view pick =
            pick_random_other(playful, c.last_click_gesture, companion_next_random(c.random_state));
        c.last_click_gesture = std::string(pick);
        companion_play_gesture(c, pick, now);
    } else if (c.annoyance == 1) {
        if (!c.huff_said) companion_say_short(c, tr("Hoo… easy."), now);
        c.huff_said = true;
        companion_play_gesture(c, "huff", now);
    } else {
        if (!c.stomp_said) companion_say_short(c, tr("Stop it!"), now);
        c.stomp_said = true;
        companion_play_gesture(c, "stomp", now);
    }
    return out;
}

bool companion_look_at(CompanionState& c, CompanionPoint pointer, MonoTime now) {
    if (!c.shown || c.phase == CompanionPhase::Flying || c.asleep || !c.position) return false;
    const float dx = pointer.x - c.position->x;
    const float dy = pointer.y - (c.position->y - kHeadAboveFeet);
    const float d = std::hypot(dx, dy);
    std::optional<CompanionPoint> look;
    // The offset grows with distance up to 60 px and then stays at length 10, with its vertical
    // part cut to 0.8. A pointer 30 px to the right gives (5, 0); from 140 px on there is no look.
    // The floor of 1 on `unit` avoids dividing by zero.
    if (d < 140) {
        c.last_message_begun = now;
        const float e = std::min(d / 60, 1.0f) * 10;
        const float unit = std::max(d, 1.0f);
        look = CompanionPoint{dx / unit * e, dy / unit * e * 0.8f};
    }
    if (look == c.look) return false;
    c.look = look;
    return true;
}

void companion_turn_on(CompanionState& c, bool was_huffed) {
    // Reads `left_in_huff` before it is cleared two lines below.
    c.truce = was_huffed || c.left_in_huff;
    c.shown = true;
    c.left_in_huff = false;
    c.greet_pending = true;
    // Shown, Hidden and without a position is the combination for which companion_animating asks
    // for frames, up to 120 of them.
    c.phase = CompanionPhase::Hidden;
    c.position.reset();
    c.flight.reset();
    c.fly_off_at.reset();
    c.return_home_at.reset();
    c.delayed.reset();
    c.frames_waiting_for_home = 0;
    c.click_streak = 0;
    c.huff_said = false;
    c.stomp_said = false;
    c.annoyance = 0;
}

std::vector<CompanionMessage> companion_turn_off(CompanionState& c, float window_width,
                                                 MonoTime now) {
    const float side =
        c.position && c.position->x <= 0.5f * window_width ? -80.0f : window_width + 80;
    std::vector<CompanionMessage> taken = companion_take_messages(c);
    companion_fly_off_annoyed(c, side, false, now);
    c.shown = false;
    return taken;
}

}  // namespace tovimar
