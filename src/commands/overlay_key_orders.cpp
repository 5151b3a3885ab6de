#include "commands/overlay_key_orders.h"

#include "workspace/confirm_answer.h"
#include "workspace/tab_rename.h"

namespace tovimar {

bool take_enter(WorkspaceState& state, NoteNow now) {
    if (state.tab_rename_target) {
        commit_tab_rename(state);
        return true;
    }
    return confirm_take_yes(state, now);
}

bool take_escape(WorkspaceState& state, NoteNow now) {
    if (cancel_tab_rename(state)) return true;
    return confirm_take_escape(state, now);
}

StateHandlerRows overlay_key_rows() {
    return {
        {Action::OpenSelected, [](WorkspaceState& s) { take_enter(s, note_now()); }},
        {Action::EscapeOverlay, [](WorkspaceState& s) { take_escape(s, note_now()); }},
    };
}

}  // namespace tovimar
