/*
 * Advances the mascot through two entry points that share one CompanionState. companion_frame_step
 * does the movement: appearing, following anchors, flights, jumps and due timers. companion_tick
 * does the slower upkeep: ending bubbles, calming down after clicks, sleep, blinks and wandering.
 * A flight started by the tick is carried on by later frame steps, so both have to keep running,
 * with times from the same clock.
 */
#include "view/model/companion_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "data/orderings.h"
#include "data/translation.h"
#include "view/anchor_map.h"
#include "view/live_anchors.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_motion.h"
#include "view/model/companion_random.h"

namespace tovimar {
namespace {

using std::chrono::milliseconds;

bool perched(const CompanionState& c) {
    return c.phase == CompanionPhase::Home || c.phase == CompanionPhase::Perched;
}

// Called again on each frame until the home anchor has a landing point. With no greeting due the
// mascot is simply put there; otherwise the greeting is stored in `waiting` before the flight home
// starts.
void appear(CompanionState& c, MonoTime now) {
    const std::optional<CompanionPoint> home = perch_point_for_target(PerchTarget::home());
    if (!home) {
        // Stops at the maximum instead of wrapping round to 0.
        if (c.frames_waiting_for_home < UINT32_MAX) ++c.frames_waiting_for_home;
        return;
    }
    c.frames_waiting_for_home = 0;
    if (!c.greet_pending) {
        c.position = home;
        c.phase = CompanionPhase::Home;
        c.perch = PerchTarget::home();
        return;
    }
    c.greet_pending = false;
    CompanionMessage line;
    line.display_ms = 2200;
    line.short_line = true;
    line.kind = ToastKind::Ok;
    line.text = c.truce ? tr("…Fine. Truce.") : tr("Hoo! I'll keep you posted.");
    line.gesture = c.truce ? "bow" : "wave";
    c.waiting = std::move(line);
    companion_fly_to(c, PerchTarget::home(), now);
}

// The bubble goes back to the queue's front (a short line is dropped) and the mascot flies home.
void perch_lost(CompanionState& c, MonoTime now) {
    if (c.bubble && !c.bubble->message.short_line) {
        c.queue.push_front(std::move(c.bubble->message));
        // Putting the message back can make the queue one too long. The last message then gives
        // way and survives only in the overflow count.
        if (c.queue.size() > kCompanionQueueMax) {
            c.queue.pop_back();
            ++c.overflow_count;
        }
    }
    c.bubble.reset();
    c.concern = false;
    companion_fly_to(c, PerchTarget::home(), now);
}

// Replaces a flight by a fade: after 120 ms the mascot is set on the flight's end point, and after
// a further 130 ms it lands. Needs c.jump to be set.
void run_jump(CompanionState& c, MonoTime now) {
    CompanionJump& jump = *c.jump;
    const double elapsed = ms_between(jump.start, now);
    if (jump.stage == JumpStage::FadeOut) {
        if (elapsed <= 120) return;
        // The end point has to be read before the flight is reset.
        if (c.flight) c.position = c.flight->to;
        c.flight.reset();
        jump = CompanionJump{now, JumpStage::FadeIn};
        return;
    }
    if (elapsed <= 130) return;
    c.jump.reset();
    // Read before companion_land, so that leaving is still recognised should landing set another
    // phase.
    const bool leaving = c.phase == CompanionPhase::FlyingOff;
    companion_land(c, now);
    if (leaving) {
        c.position.reset();
        c.phase = CompanionPhase::Hidden;
        c.bubble.reset();
    }
    companion_begin_message(c, false, now);
}

void run_flight(CompanionState& c, MonoTime now) {
    const CompanionFlight& f = *c.flight;
    // The clamp makes a late frame end exactly on the target instead of overshooting.
    const float t = std::clamp(static_cast<float>(ms_between(f.start, now)) / f.duration_ms, 0.0f, 1.0f);
    // A fast fly-off keeps gaining speed: halfway through its time it has an eased value of 0.25.
    // Other flights ease in and out, with about 0.15 at a quarter and 0.5 at half.
    const float e = f.fly_off && f.fast ? t * t
                                        : (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    const CompanionPoint next = cubic_bezier(f.from, f.control1, f.control2, f.to, e);
    const float previous_x = c.position ? c.position->x : f.from.x;
    // The tilt moves a fifth of the way to its goal each frame. A step of 5 px aims at 8, so from
    // level it becomes 1.6; steps of 7.5 px or more aim at the limit of 12.
    c.bank += (std::clamp((next.x - previous_x) * 1.6f, -12.0f, 12.0f) - c.bank) * 0.2f;
    c.position = next;
    if (t < 1) return;
    // Copied because `f` refers into c.flight and dangles after the reset.
    const bool fly_off = f.fly_off;
    c.flight.reset();
    c.bank = 0;
    if (fly_off) {
        c.position.reset();
        c.phase = CompanionPhase::Hidden;
        c.bubble.reset();
        return;
    }
    companion_land(c, now);
    companion_begin_message(c, true, now);
}

void wander(CompanionState& c, MonoTime now) {
    // The next wander is set first, 45 to just under 90 seconds ahead, whichever way this one
    // turns out.
    c.next_wander = now + milliseconds(45000 + companion_next_random(c.random_state) % 45000);
    // About 30 in 100 wanders try another perch. The rest, and those that find none, fall through
    // to an idle gesture.
    if (companion_next_random(c.random_state) % 100 < 30) {
        std::vector<std::string> keys;
        for (const PerchTarget& t : resolve_companion_anchors(anchor_keys()))
            keys.push_back(perch_target_anchor_key(t));
        if (!keys.empty()) {
            const uint32_t r = companion_next_random(c.random_state);
            if (const std::optional<std::string> key =
                    pick_wander_perch(std::move(keys), perch_target_anchor_key(c.perch), r)) {
                companion_fly_to(c, *perch_target_from_key(*key), now);
                return;
            }
        }
    }
    static constexpr std::array<std::string_view, 4> idle{"tilt", "look", "ruffle", "stretch"};
    companion_play_gesture(
        c, pick_random_other(idle, c.last_click_gesture, companion_next_random(c.random_state)),
        now);
}

}  // namespace

// The order matters: a lost perch and due timers come first because they can start a flight, which
// reduced motion then turns into a jump before either is advanced. Queued messages come last, when
// this frame's landing is already done.
void companion_frame_step(CompanionState& c, MonoTime now) {
    if (c.shown && c.phase == CompanionPhase::Hidden && !c.position) appear(c, now);
    // Home is left out, since losing a perch means flying home.
    if (c.perch != PerchTarget::home() && c.position && perched(c) &&
        !perch_point_for_target(c.perch))
        perch_lost(c, now);
    if (!c.jump) {
        if (c.flight && !c.flight->fly_off) {
            // The end point follows its anchor, so a flight still lands correctly when the layout
            // shifts under way. If the anchor is gone, the last known point stays.
            if (std::optional<CompanionPoint> p = perch_point_for_target(c.perch)) c.flight->to = *p;
        } else if (!c.flight && perched(c)) {
            const std::optional<CompanionPoint> p = perch_point_for_target(c.perch);
            if (p && p != c.position) c.position = p;
        }
    }
    if (c.fly_off_at && now >= c.fly_off_at->at) {
        const float x = c.fly_off_at->x;
        c.fly_off_at.reset();
        companion_fly_off(c, x, true, now);
    }
    if (c.delayed && now >= c.delayed->due) {
        CompanionMessage message = std::move(c.delayed->message);
        c.delayed.reset();
        companion_show_now(c, std::move(message), now);
    }
    if (c.return_home_at && now >= *c.return_home_at) {
        // Cleared before the test, so a return that is blocked now is dropped, not retried on the
        // next frame.
        c.return_home_at.reset();
        if (!c.bubble && !c.waiting && !c.delayed && c.queue.empty() && !c.flight &&
            c.perch != PerchTarget::home() && perched(c))
            companion_fly_to(c, PerchTarget::home(), now);
    }
    if (c.flight && c.reduced_motion && !c.jump) c.jump = CompanionJump{now, JumpStage::FadeOut};
    if (c.jump) {
        run_jump(c, now);
    } else if (c.flight) {
        run_flight(c, now);
    }
    if (c.blink_end && now >= *c.blink_end) c.blink_end.reset();
    if (c.gesture && ms_between(c.gesture->start, now) > gesture_duration_ms(c.gesture->name))
        c.gesture.reset();
    companion_show_next_queued(c, now);
}

CompanionTickResult companion_tick(CompanionState& c, const CompanionTickInputs& in, MonoTime now) {
    bool redraw = companion_bubble_counting_down(c) && in.countdown;
    if (c.bubble && c.bubble->display_ms != kUntilDismissed &&
        bubble_visible_ms(*c.bubble, now) > static_cast<double>(c.bubble->display_ms)) {
        companion_dismiss_bubble(c, now);
        redraw = true;
    }
    companion_show_next_queued(c, now);
    // The streak ends 2.5 seconds after the last click, or at once without a recorded click. The
    // gesture plays only if there was annoyance to let go of.
    if (c.click_streak != 0 && (!c.last_click || now - *c.last_click >= milliseconds(2500))) {
        c.click_streak = 0;
        c.huff_said = false;
        c.stomp_said = false;
        if (c.annoyance != 0) {
            c.annoyance = 0;
            companion_play_gesture(c, "phew", now);
        }
        redraw = true;
    }
    if (c.shown && c.phase != CompanionPhase::Hidden) {
        // Sleep counts from the later of the last message and the last notification, so either one
        // puts it off by 180 seconds.
        const MonoTime latest = std::max(c.last_message_begun, c.last_notification);
        if (now - latest > std::chrono::seconds(180) && !c.asleep && !c.reduced_motion) {
            c.asleep = true;
            redraw = true;
        }
        // Asleep or in an inactive window, both deadlines stay as they are, so an overdue blink
        // comes on the first tick that gets past this test.
        if (!c.asleep && in.window_active) {
            if (now >= c.next_blink && !c.flight) {
                c.blink_end = now + milliseconds(150);
                c.next_blink = now + milliseconds(3000 + companion_next_random(c.random_state) % 4000);
                redraw = true;
            }
            // c.busy still holds the previous tick's value here; it is updated further down.
            if (now >= c.next_wander && c.phase == CompanionPhase::Home && !c.bubble && !c.busy) {
                wander(c, now);
                redraw = true;
            }
        }
    }
    if (c.busy != in.tasks_running) {
        c.busy = in.tasks_running;
        redraw = true;
    }
    redraw = redraw || companion_animating(c);
    // The first value stays true during a fly-off even when `shown` is already false.
    return {c.shown || c.phase == CompanionPhase::FlyingOff, redraw};
}

int companion_tick_period_ms(const CompanionState& c, bool countdown) {
    // A moving countdown bar needs 20 ticks a second; otherwise two are enough.
    return companion_bubble_counting_down(c) && countdown ? 50 : 500;
}

}  // namespace tovimar
