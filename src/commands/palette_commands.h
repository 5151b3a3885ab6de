#pragma once
// Running the command palette's rows: Enter on the highlighted row, a click on a row, and the
// commands whose work the palette does itself (view-setting flips, the row-info cycle, closing a
// search pane, the task panel, the bus refresh, file details).

#include <cstddef>

#include "commands/palette_catalogue.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// The palette closes, then the command runs against the workspace and its active pane.
void dispatch_palette_command(WorkspaceState& state, PaletteCommand command);

// Enter: the row at the highlight, clamped to the last filtered row; nothing (and the palette
// stays) when no row matches the query.
void run_palette_selection(WorkspaceState& state);

// A click on filtered row `index`; an index the query has since removed does nothing.
void run_palette_row(WorkspaceState& state, size_t index);

// The next row-info mode: none → size → btime → mtime → permissions → owner → all → none; a value
// outside the cycle gives "none".
std::string next_linemode(std::string_view linemode);

}  // namespace tovimar
