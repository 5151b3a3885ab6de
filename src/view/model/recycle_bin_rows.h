#pragma once
// What the Recycle Bin dialog shows: the tab labels with the unfiltered counts, the rows of the
// tab shown that pass the filter, in listing order, and the line shown when there are none.

#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace_state.h"

namespace tovimar {

struct RecycleBinRow {
    std::string key;  // what a tick holds; row positions change with the filter, keys do not
    std::string name;  // valid UTF-8 from here on
    std::string location;
    std::string deleted;  // local time
    std::string size;
    bool is_folder = false;
    bool ticked = false;
    bool operator==(const RecycleBinRow&) const = default;
};

struct RecycleBinView {
    std::string system_tab;  // "System ({n})"
    std::string app_tab;     // "App soft-delete ({n})"
    std::vector<RecycleBinRow> rows;
    std::optional<std::string> empty_line;  // loading, or "Recycle Bin is empty"
    bool ticks = false;                     // "Delete permanently" and "Restore" are enabled
};

RecycleBinView recycle_bin_view(const WorkspaceState& state);

}  // namespace tovimar
