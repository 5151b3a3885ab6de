/*
 * Joins the companion's own model to the workspace: its switches, incoming notifications, clicks
 * and bubble. Changes to a switch go to both the live companion state and the settings, which are
 * then saved, so the two stay in step. Messages that the companion hands back when it leaves are
 * turned into ordinary notification cards, and the closing queries tell callers what it can perch
 * on and what the workspace is busy with.
 */
#include "workspace/companion_commands.h"

#include "settings/settings_save.h"
#include "view/model/companion_input.h"
#include "view/model/companion_messages.h"
#include "workspace/undo_commands.h"

namespace tovimar {
namespace {

// The undo history id travels with each card, so an operation announced by the companion can still
// be undone from the card.
void cards_for(WorkspaceState& state, const std::vector<CompanionMessage>& taken, NoteNow now) {
    std::vector<PendingNotification> cards;
    cards.reserve(taken.size());
    for (const CompanionMessage& m : taken)
        cards.push_back(PendingNotification{m.undo_history_id, m.text, m.detail, m.kind});
    state.notes.push_notifications(cards, now);
}

}  // namespace

void companion_turn_on(WorkspaceState& state, NoteNow now) {
    (void)now;
    AppSettings& settings = state.current_settings;
    settings.pim_companion = true;
    // The huffed flag is handed over before it is cleared; in the other order the companion would
    // never learn that it had left in a huff.
    companion_turn_on(state.companion, settings.pim_huffed);
    settings.pim_huffed = false;
    (void)save_workspace_settings(state);
}

void companion_turn_off(WorkspaceState& state, float window_width, NoteNow now) {
    state.current_settings.pim_companion = false;
    // Turning off gives back the messages the companion was holding, and they are shown as cards
    // instead of being lost.
    cards_for(state, companion_turn_off(state.companion, window_width, now.mono), now);
    (void)save_workspace_settings(state);
}

void set_pim_fly_to_target(WorkspaceState& state, bool on) {
    state.current_settings.pim_fly_to_target = on;
    state.companion.fly_to_target = on;
    (void)save_workspace_settings(state);
}

// Acts only when the setting and the live state differ, and returns true only if it switched.
bool follow_companion_switch(WorkspaceState& state, float window_width, NoteNow now) {
    const bool wanted = state.current_settings.pim_companion;
    if (wanted == state.companion.shown) return false;
    if (wanted) {
        companion_turn_on(state, now);
    } else {
        companion_turn_off(state, window_width, now);
    }
    return true;
}

bool relay_to_companion(WorkspaceState& state, const RelayedNotification& note, NoteNow now) {
    CompanionState& c = state.companion;
    if (!c.shown || !state.current_settings.pim_relay) return false;
    const bool speaking = c.phase == CompanionPhase::Home || c.phase == CompanionPhase::Perched ||
                          c.phase == CompanionPhase::Flying;
    // An offer to restart is taken in every phase but FlyingOff, while an ordinary note needs
    // Home, Perched or Flying. False means the companion did not take the note.
    if (note.offer_restart ? c.phase == CompanionPhase::FlyingOff : !speaking) return false;
    const std::string active = state.pane_selection ? state.pane_selection->active_pane_id : "";
    CompanionMessage message = companion_message_for(note.kind, std::string(note.title),
                                                     std::string(note.body), note.history_id, active);
    // The restart offer overrides the target and detail chosen by companion_message_for, so it
    // appears at the title whichever pane is active.
    if (note.offer_restart) {
        message.offer_restart = true;
        message.target = PerchTarget{PerchKind::Title, {}};
        message.gesture = "wave";
        message.detail = std::string(note.pim_detail);
    }
    companion_notify(c, std::move(message), state.activity_open, now.mono);
    return true;
}

void companion_click(WorkspaceState& state, float window_width, NoteNow now) {
    CompanionClickOutcome outcome = companion_on_click(state.companion, window_width, now.mono);
    // Other clicks are handled wholly inside the model. Leaving in a huff also turns the setting
    // off, and the saved huffed flag is passed on at the next turn-on.
    if (!outcome.left_in_huff) return;
    state.current_settings.pim_companion = false;
    state.current_settings.pim_huffed = true;
    (void)save_workspace_settings(state);
    cards_for(state, outcome.taken, now);
}

bool companion_escape(WorkspaceState& state, NoteNow now) {
    const CompanionState& c = state.companion;
    // Without a bubble in view the call changes nothing and returns false, which tells the caller
    // that Escape was not used here.
    if (!c.shown || !c.bubble || !c.position) return false;
    companion_dismiss_bubble(state.companion, now.mono);
    return true;
}

void companion_bubble_undo(WorkspaceState& state, NoteNow now) {
    if (!state.companion.bubble) return;
    // Copied out first, because the bubble holding the id is dismissed before the undo runs. A
    // message without an id is only dismissed.
    const std::optional<uint64_t> id = state.companion.bubble->message.undo_history_id;
    companion_dismiss_bubble(state.companion, now.mono);
    if (id) undo_from_notification(state, *id, now);
}

std::vector<std::string> companion_live_anchor_keys(const WorkspaceState& state) {
    std::vector<std::string> keys{"home", "title"};
    if (state.center_shell) {
        // Leaves come from the active tab's tree, so "mid-left" gives "pane-mid-left" and panes of
        // other tabs give no key.
        for (const std::string& id : collect_pane_leaf_ids(state.center_shell->tree))
            keys.push_back("pane-" + id);
    }
    if (state.dock_layout.is_open(DockPlacement::left)) keys.push_back("drives");
    return keys;
}

bool companion_overlay_open(const WorkspaceState& s) {
    // A list picker counts as open only while it has a target.
    return s.trash_open || s.remote_form_open || s.settings_open || s.paste.pending ||
           (s.list_picker && s.list_picker->target) || s.keymap_open || s.bulk_rename_open || s.palette_open;
}

bool workspace_tasks_running(const WorkspaceState& state) {
    for (const BackgroundTask& task : state.activity.tasks()) {
        if (task.state == TaskState::Running) return true;
    }
    return false;
}

}  // namespace tovimar
