/*
 * Works out the flags a row is drawn with by comparing its entry with the pane's selection, the
 * cut staging and the current drop target.
 */
#include "pane/row_states.h"

#include <algorithm>

namespace tovimar {

RowStates row_states(const PaneEntry& entry, const PaneSelectionState& select,
                     const RowStateContext& context) {
    RowStates states;
    states.cursor = select.cursor && item_matches_row(*select.cursor, entry);
    // The cursor row counts as selected without a scan; any other row is compared with the
    // selection's items until one matches.
    states.selected = states.cursor || std::any_of(select.selection.begin(), select.selection.end(),
                                                   [&](const PaneItemRef& item) {
                                                       return item_matches_row(item, entry);
                                                   });
    states.highlighted = states.selected && context.active;
    // A null cut_paths means nothing is cut, and the entry's path is then not built.
    states.cut = context.cut_paths && entry.name != ".." && context.cut_paths->count(entry.path());
    states.hidden = entry.hidden;
    states.drop_target = entry.is_dir && context.drop_folder && entry.path_is(*context.drop_folder);
    return states;
}

std::optional<std::string> drop_target_folder(const PaneSelection& model, std::string_view pane_id) {
    const auto* folder = std::get_if<DropOnFolder>(&model.drop_target);
    // The drop target names its pane, so the same folder shown in another pane is not marked.
    if (!folder || folder->pane_id != pane_id) return std::nullopt;
    return folder->folder;
}

}  // namespace tovimar
