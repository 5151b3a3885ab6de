#include "workspace/confirm_answer.h"

#include <array>
#include <string>
#include <utility>

#include "commands/file_commands.h"
#include "commands/recycle_bin_commands.h"
#include "data/translation.h"
#include "workspace/busy_tab_close.h"
#include "workspace/run_as_admin.h"
#include "workspace/uninstall_question.h"

namespace tovimar {

namespace {

constexpr std::array kConfirmRows = {
    ConfirmRow{kCloseTabBusyKind, close_busy_tab_yes},
    ConfirmRow{kQuitBusyKind, quit_busy_yes},
    ConfirmRow{"recycle_ask", recycle_ask_yes},
    ConfirmRow{"permanent_delete", permanent_delete_yes},
    ConfirmRow{"empty_recycle", empty_recycle_yes},
    ConfirmRow{"trash_empty", trash_empty_yes},
    ConfirmRow{"trash_sel_purge", trash_sel_purge_yes},
    ConfirmRow{"run_as_admin_on",
               [](WorkspaceState& s, const ConfirmYes& a) { set_run_as_admin(s, true, a.now); }},
    ConfirmRow{"run_as_admin_off",
               [](WorkspaceState& s, const ConfirmYes& a) { set_run_as_admin(s, false, a.now); }},
    ConfirmRow{kUninstallConfirm,
               [](WorkspaceState& s, const ConfirmYes&) { uninstall_confirmed(s); }},
};

// The row of `kind` and the key after its prefix.
const ConfirmRow* row_for(std::string_view kind, std::string_view& key) {
    for (const ConfirmRow& row : kConfirmRows) {
        const bool prefix = row.kind.ends_with(':');
        if (prefix ? kind.starts_with(row.kind) : kind == row.kind) {
            key = prefix ? kind.substr(row.kind.size()) : std::string_view{};
            return &row;
        }
    }
    return nullptr;
}

constexpr std::string_view kPermanentDelete = "permanent_delete";

}  // namespace

std::span<const ConfirmRow> confirm_rows() { return kConfirmRows; }

void answer_pending_confirm(WorkspaceState& state, bool yes, NoteNow now) {
    if (!state.pending_confirm) return;
    const PendingConfirm confirm = std::move(*state.pending_confirm);
    state.pending_confirm.reset();
    const bool dont_ask = std::exchange(state.confirm_dont_ask, false);
    if (!yes) {
        state.confirm_targets.clear();
        state.confirm_remote.reset();
        state.notes.set_status_message(tr("cancelled"), now);
        return;
    }
    std::string_view key;
    if (const ConfirmRow* row = row_for(confirm.kind, key)) {
        row->yes(state, ConfirmYes{.key = key, .dont_ask = dont_ask, .now = now});
        return;
    }
    state.notes.set_status_message(
        tr_named("unknown confirmation: {other}", {{"other", confirm.kind}}), now);
}

bool confirm_yes_enabled(const WorkspaceState& state) {
    return state.pending_confirm &&
           (state.pending_confirm->kind != kPermanentDelete || state.purge_acknowledged);
}

bool confirm_take_yes(WorkspaceState& state, NoteNow now) {
    if (!state.pending_confirm) return false;
    if (confirm_yes_enabled(state)) answer_pending_confirm(state, true, now);
    return true;
}

bool confirm_take_escape(WorkspaceState& state, NoteNow now) {
    if (!state.pending_confirm) return false;
    state.pending_confirm.reset();
    state.notes.set_status_message(tr("confirmation cancelled"), now);
    return true;
}

StateHandlerRows confirm_handler_rows() {
    return {
        {Action::ConfirmDangerYes, [](WorkspaceState& s) { confirm_take_yes(s, note_now()); }},
        {Action::ConfirmDangerNo,
         [](WorkspaceState& s) { answer_pending_confirm(s, false, note_now()); }},
    };
}

}  // namespace tovimar
