#include "workspace/layout_verbs.h"

#include <optional>

#include "commands/tab_commands.h"
#include "data/translation.h"

namespace tovimar {
namespace {

// The add operations carry their split codes 0-3.
enum class PaneLayoutOp { add_left = 0, add_right = 1, add_up = 2, add_down = 3, close, equalize };

std::optional<PaneLayoutOp> pane_layout_op(std::string_view verb) {
    if (verb == "layout-add-left") return PaneLayoutOp::add_left;
    if (verb == "layout-add-right") return PaneLayoutOp::add_right;
    if (verb == "layout-add-up") return PaneLayoutOp::add_up;
    if (verb == "layout-add-down") return PaneLayoutOp::add_down;
    if (verb == "layout-close") return PaneLayoutOp::close;
    if (verb == "layout-equalize") return PaneLayoutOp::equalize;
    return std::nullopt;
}

// The one place the verbs reach the centre's pane commands.
void run_pane_layout_op(WorkspaceState& state, PaneLayoutOp op) {
    switch (op) {
        case PaneLayoutOp::close:
            close_active_pane(state);
            return;
        case PaneLayoutOp::equalize:
            equalize_panes(state);
            return;
        default:
            add_pane(state, static_cast<PaneSplitCode>(op));
    }
}

void toggle_side_dock(WorkspaceState& state, DockPlacement placement, const char* status,
                      NoteNow now) {
    toggle_dock(state.dock_layout, placement);
    state.notes.set_status_message(tr(status), now);
}

}  // namespace

bool run_layout_verb(WorkspaceState& state, std::string_view verb, NoteNow now) {
    if (verb == "layout-toggle-left") {
        toggle_side_dock(state, DockPlacement::left, "left dock toggled", now);
        return true;
    }
    if (verb == "layout-toggle-right") {
        toggle_side_dock(state, DockPlacement::right, "right preview toggled", now);
        return true;
    }
    if (verb == "layout-toggle-bottom") {
        defer_layout_change(state);
        return true;
    }
    const std::optional<PaneLayoutOp> op = pane_layout_op(verb);
    if (!op) return false;
    run_pane_layout_op(state, *op);
    return true;
}

}  // namespace tovimar
