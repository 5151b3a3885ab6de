/*
 * A notification passes through stages held in CompanionState: queued, waiting for a landing,
 * delayed after it, then open in the bubble. companion_notify decides whether it may start,
 * companion_show_message picks the perch and either flies or speaks, and companion_begin_message
 * moves it on to the bubble. Dismissing the bubble pulls the next one from the queue or schedules
 * the way home. Short lines share the bubble but give way to notifications.
 */
#include "view/model/companion_messages.h"

#include <algorithm>

#include "view/live_anchors.h"
#include "view/model/companion_motion.h"

namespace tovimar {

// With the popover open the message is neither kept nor counted. An open overlay holds it back
// just as a busy mascot does.
void companion_notify(CompanionState& c, CompanionMessage message, bool popover_open,
                      MonoTime now) {
    c.last_notification = now;
    c.asleep = false;
    if (popover_open) {
        companion_play_gesture(c, "nod", now);
        return;
    }
    if (!companion_busy(c) && !c.overlay_open) {
        companion_show_message(c, std::move(message), now);
    } else if (c.queue.size() < kCompanionQueueMax) {
        c.queue.push_back(std::move(message));
    } else {
        ++c.overflow_count;
    }
}

void companion_show_message(CompanionState& c, CompanionMessage message, MonoTime now) {
    c.return_home_at.reset();
    // Reads the target before the message is moved into `waiting` below.
    PerchTarget target = c.fly_to_target ? message.target : PerchTarget::home();
    if (!perch_point_for_target(target)) target = PerchTarget::home();
    // Has to be set before companion_fly_to, which begins the waiting message itself when the
    // perch is less than 2 px away.
    c.waiting = std::move(message);
    if (target != c.perch && c.phase != CompanionPhase::Hidden) {
        c.bubble.reset();
        companion_fly_to(c, target, now);
    } else {
        companion_begin_message(c, false, now);
    }
}

void companion_begin_message(CompanionState& c, bool delayed, MonoTime now) {
    if (!c.waiting) return;
    CompanionMessage message = std::move(*c.waiting);
    // A moved-from optional still holds a value, so without the reset the mascot would stay busy.
    c.waiting.reset();
    c.last_message_begun = now;
    // Concern is a lasting expression, not a timed gesture: it holds until the bubble is dismissed
    // or the messages are taken.
    if (message.gesture == "concern") {
        c.concern = true;
    } else if (!message.gesture.empty()) {
        companion_play_gesture(c, message.gesture, now);
    }
    if (delayed) {
        c.delayed = DelayedMessage{std::move(message), now + std::chrono::milliseconds(120)};
    } else {
        companion_show_now(c, std::move(message), now);
    }
}

// A display time of 0 means until dismissed, and no display time means the default of the
// message's kind. The clock starts at `now` with no pauses.
void companion_show_now(CompanionState& c, CompanionMessage message, MonoTime now) {
    const uint64_t display = message.display_ms
                                 ? (*message.display_ms == 0 ? kUntilDismissed : *message.display_ms)
                                 : kind_display_ms(message.kind);
    c.bubble = CompanionBubble{std::move(message), now, {}, std::nullopt, display};
}

void companion_dismiss_bubble(CompanionState& c, MonoTime now) {
    c.bubble.reset();
    c.concern = false;
    if (!c.queue.empty()) {
        CompanionMessage next = std::move(c.queue.front());
        c.queue.pop_front();
        companion_show_message(c, std::move(next), now);
        return;
    }
    // The overflow count survives while queued messages follow one another and clears once the
    // queue has run dry.
    c.overflow_count = 0;
    if (c.perch != PerchTarget::home() && !c.flight)
        c.return_home_at = now + std::chrono::milliseconds(600);
}

void companion_show_next_queued(CompanionState& c, MonoTime now) {
    if (c.overlay_open || companion_busy(c) || c.queue.empty() ||
        c.phase == CompanionPhase::Hidden)
        return;
    CompanionMessage next = std::move(c.queue.front());
    c.queue.pop_front();
    companion_show_message(c, std::move(next), now);
}

// Returns them oldest stage first: bubble, delayed, waiting, then the queue in order. Messages
// that were only counted as overflow cannot be returned.
std::vector<CompanionMessage> companion_take_messages(CompanionState& c) {
    std::vector<CompanionMessage> out;
    if (c.bubble && !c.bubble->message.short_line) out.push_back(std::move(c.bubble->message));
    if (c.delayed) out.push_back(std::move(c.delayed->message));
    if (c.waiting) out.push_back(std::move(*c.waiting));
    for (CompanionMessage& m : c.queue) out.push_back(std::move(m));
    c.bubble.reset();
    c.delayed.reset();
    c.waiting.reset();
    c.queue.clear();
    c.overflow_count = 0;
    c.concern = false;
    return out;
}

void companion_say(CompanionState& c, std::string text, uint64_t ms, MonoTime now) {
    // A short line replaces another short line, but never a notification.
    if (c.bubble && !c.bubble->message.short_line) return;
    CompanionMessage line;
    line.text = std::move(text);
    line.target = c.perch;
    line.short_line = true;
    line.kind = ToastKind::Info;
    c.bubble = CompanionBubble{std::move(line), now, {}, std::nullopt, ms};
}

// A short line's bubble counts too, so a notification arriving meanwhile is queued instead of
// cutting it off.
bool companion_busy(const CompanionState& c) {
    return c.bubble || c.waiting || c.delayed || c.flight || c.fly_off_at ||
           c.phase == CompanionPhase::Flying || c.phase == CompanionPhase::FlyingOff;
}

bool companion_bubble_counting_down(const CompanionState& c) {
    return c.bubble && !c.bubble->message.short_line && c.bubble->display_ms != kUntilDismissed;
}

// Shown 3000 ms ago with 500 ms of finished pauses and a current pause of 200 ms gives 2300 ms.
// During a pause both terms grow alike, so the result stands still.
double bubble_visible_ms(const CompanionBubble& bubble, MonoTime now) {
    MonoTime::duration visible = now - bubble.shown_at - bubble.paused_total;
    if (bubble.paused_since) visible -= now - *bubble.paused_since;
    return std::max(0.0, std::chrono::duration_cast<CompanionMs>(visible).count());
}

void companion_hover_bubble(CompanionState& c, bool hovered, MonoTime now) {
    if (!c.bubble) return;
    // Repeated enter events keep the first pause start, and a leave without an enter changes
    // nothing.
    if (hovered && !c.bubble->paused_since) {
        c.bubble->paused_since = now;
    } else if (!hovered && c.bubble->paused_since) {
        c.bubble->paused_total += now - *c.bubble->paused_since;
        c.bubble->paused_since.reset();
    }
}

CompanionMessage companion_message_for(ToastKind kind, std::string text, std::string detail,
                                       std::optional<uint64_t> undo_history_id,
                                       const std::string& active_pane_id) {
    CompanionMessage m;
    m.undo_history_id = undo_history_id;
    m.text = std::move(text);
    m.detail = std::move(detail);
    m.kind = kind;
    switch (kind) {
        case ToastKind::Ok:
            m.gesture = "cheer";
            m.target = PerchTarget::pane(active_pane_id);
            break;
        case ToastKind::Info:
            m.gesture = "nod";
            m.target = PerchTarget::pane(active_pane_id);
            break;
        case ToastKind::Warn:
            m.gesture = "tilt";
            break;
        case ToastKind::Err:
            m.gesture = "concern";
            break;
    }
    return m;
}

}  // namespace tovimar
