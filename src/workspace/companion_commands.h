#pragma once
// The mascot as the workspace drives it: switching it on and off (saved in the settings), the
// notifications it speaks instead of cards, clicks on it, Escape and its bubble's buttons.

#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// `pim_companion` switched on: saved, and the mascot greets when it next finds its home.
void companion_turn_on(WorkspaceState& state, NoteNow now);
// Switched off: saved; it leaves towards the nearer side and what it held becomes cards.
void companion_turn_off(WorkspaceState& state, float window_width, NoteNow now);

// "Fly to where things happen": saved, and the mascot's next message already follows it.
void set_pim_fly_to_target(WorkspaceState& state, bool on);

// A `pim_companion` switched by anything else (a settings control writing the flag) switches the
// mascot on or off the same way; true when it did.
bool follow_companion_switch(WorkspaceState& state, float window_width, NoteNow now);

// Takes the notification for the mascot when it is shown and relaying (`pim_relay`): in phases
// 1 to 3, or any phase but flying off for the update notice.
bool relay_to_companion(WorkspaceState& state, const RelayedNotification& note, NoteNow now);

// A click on the mascot; the sixteenth quick one makes it leave in a huff, saved.
void companion_click(WorkspaceState& state, float window_width, NoteNow now);

// Escape's step: a shown bubble is dismissed; false when there is none.
bool companion_escape(WorkspaceState& state, NoteNow now);

// The bubble's buttons dismiss it first; Undo then acts only when the message's operation is
// still the newest undo record.
void companion_bubble_undo(WorkspaceState& state, NoteNow now);

// The anchors that exist this frame: "home", "title", a "pane-{id}" for each pane of the active
// tab, and "drives" while the left dock is open.
std::vector<std::string> companion_live_anchor_keys(const WorkspaceState& state);

// Whether a modal overlay is open (the mascot then queues what it is told).
bool companion_overlay_open(const WorkspaceState& state);

// Whether a background task of the workspace runs.
bool workspace_tasks_running(const WorkspaceState& state);

}  // namespace tovimar
