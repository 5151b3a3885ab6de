#pragma once
// Answering the pending question. The answer always closes it; No drops its targets, Yes runs the
// row of its kind. Each kind's Yes is a row of one table, so a new question adds a row, never a
// second answer path.

#include <span>
#include <string_view>

#include "commands/state_handlers.h"
#include "ops/notifications.h"
#include "workspace/workspace_state.h"

namespace tovimar {

struct ConfirmYes {
    std::string_view key;   // what follows a prefix kind ("7" of "close_tab_busy:7"), else empty
    bool dont_ask = false;  // the "Don't ask again" tick as it was when Yes came
    NoteNow now;
};

struct ConfirmRow {
    std::string_view kind;  // the whole kind, or a prefix when it ends with ':'
    void (*yes)(WorkspaceState& state, const ConfirmYes& answer);
};

std::span<const ConfirmRow> confirm_rows();

// Takes the question out and clears the "Don't ask again" tick. No clears the targets and says
// "cancelled"; Yes runs its kind's row, or says "unknown confirmation: {other}". Nothing pending:
// nothing happens.
void answer_pending_confirm(WorkspaceState& state, bool yes, NoteNow now);

// Whether Yes may be given now: a permanent deletion needs the "I understand" tick.
bool confirm_yes_enabled(const WorkspaceState& state);

// Yes from Enter or the Yes action: answers only while Yes is enabled. True when a question was
// pending, so the key goes no further.
bool confirm_take_yes(WorkspaceState& state, NoteNow now);

// Esc: drops the question without answering ("confirmation cancelled"); the ticks and targets
// stay. True when a question was pending.
bool confirm_take_escape(WorkspaceState& state, NoteNow now);

StateHandlerRows confirm_handler_rows();

}  // namespace tovimar
