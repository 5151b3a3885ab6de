#pragma once
// What a command acts on is what the user sees: a row a filter or the hidden-files rule keeps out
// of the list is never deleted, opened, renamed or linked because it was selected earlier.

#include <optional>
#include <vector>

#include "pane/mid_column_panel.h"

namespace tovimar {

struct CommandTargets {
    std::optional<PaneItemRef> cursor;  // the cursor item when it is shown (".." above the list)
    std::vector<PaneItemRef> selected;  // the shown selected items, in the order they were added

    // The shown selected items, else the shown cursor item, else none.
    std::vector<PaneItemRef> items() const;
};

// Brings the rows up to date first. Every command that takes "the selection or the cursor row"
// asks this, and nothing else.
CommandTargets command_targets(MidColumnPanel& pane);

// After the rows were rebuilt from the same source: a cursor whose row the new rows no longer
// show moves to the nearest row that stays, looking below first; to none when none stays.
void keep_cursor_on_shown_row(MidColumnPanel& pane, const ShownRows& before);

}  // namespace tovimar
