#pragma once
// What the mascot says: notifications arrive, queue (at most three, the rest only counted), wait
// for a landing, show in the bubble and are dismissed.

#include <string>
#include <vector>

#include "view/model/companion_state.h"

namespace tovimar {

// With the activity popover open only a nod shows; otherwise shown at once when the mascot is
// free, else queued, else counted as overflow.
void companion_notify(CompanionState& c, CompanionMessage message, bool popover_open, MonoTime now);

// Flies to the message's target (home when flying to targets is off or the target has no perch)
// and speaks on landing; speaks at once when already there or hidden.
void companion_show_message(CompanionState& c, CompanionMessage message, MonoTime now);

// Begins the waiting message: its gesture plays, the bubble opens now or 120 ms later.
void companion_begin_message(CompanionState& c, bool delayed, MonoTime now);
void companion_show_now(CompanionState& c, CompanionMessage message, MonoTime now);

// Closes the bubble; the next queued message follows, else the mascot returns home soon.
void companion_dismiss_bubble(CompanionState& c, MonoTime now);
void companion_show_next_queued(CompanionState& c, MonoTime now);

// Every message it still holds (current bubble unless a short line, delayed, waiting, queued),
// leaving none.
std::vector<CompanionMessage> companion_take_messages(CompanionState& c);

// A short line of its own; nothing while a notification shows.
void companion_say(CompanionState& c, std::string text, uint64_t ms, MonoTime now);
inline void companion_say_short(CompanionState& c, std::string text, MonoTime now) {
    companion_say(c, std::move(text), 1400, now);
}

bool companion_busy(const CompanionState& c);
bool companion_bubble_counting_down(const CompanionState& c);
// Visible time of the bubble: shown time less its pauses, never below 0.
double bubble_visible_ms(const CompanionBubble& bubble, MonoTime now);

// The pointer entered (true) or left the bubble: its display clock stops while hovered.
void companion_hover_bubble(CompanionState& c, bool hovered, MonoTime now);

// The message a notification becomes: title and body, the kind's gesture and target (the active
// pane for Ok and Info, home otherwise).
CompanionMessage companion_message_for(ToastKind kind, std::string text, std::string detail,
                                       std::optional<uint64_t> undo_history_id,
                                       const std::string& active_pane_id);

}  // namespace tovimar
