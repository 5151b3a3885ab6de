#pragma once
// What a row shows about its entry: selected, highlighted, cursor, cut, hidden, drop target.

#include <optional>
#include <set>
#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

struct RowStates {
    bool selected = false;     // in the selection, or the cursor item
    bool highlighted = false;  // selected in the active pane
    bool cursor = false;
    bool cut = false;  // staged for cutting (never the ".." entry)
    bool hidden = false;
    bool drop_target = false;  // a folder under a drag of items
    bool operator==(const RowStates&) const = default;
};

struct RowStateContext {
    bool active = false;
    const std::set<std::string>* cut_paths = nullptr;  // the staging's paths in cut mode
    std::optional<std::string> drop_folder;
};

RowStates row_states(const PaneEntry& entry, const PaneSelectionState& select,
                     const RowStateContext& context);

// The folder a drag would drop into, when the drop target is a folder row of pane `pane_id`.
std::optional<std::string> drop_target_folder(const PaneSelection& model, std::string_view pane_id);

}  // namespace tovimar
