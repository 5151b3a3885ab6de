/*
 * Sorts the selected paths into one set for files and one for folders, then adds a row's size when
 * the set of its kind holds its path.
 */
#include "pane/selected_bytes.h"

namespace tovimar {

SelectedBytes::SelectedBytes(const std::vector<PaneItemRef>& selection) {
    for (const PaneItemRef& item : selection) (item.is_dir ? folders_ : files_).insert(item.path);
}

void SelectedBytes::add(const PaneEntry& row) {
    const std::unordered_set<std::string_view>& paths = row.is_dir ? folders_ : files_;
    // Without a selected item of the row's kind, no path is built.
    if (paths.empty()) return;
    row.path_into(path_);
    if (paths.count(path_)) total_ += row.size;
}

}  // namespace tovimar
