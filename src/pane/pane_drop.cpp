/*
 * Gathers drags between panes and drops from other programs into one PaneDrop, which goes to the
 * pane's start_drop hook. For a drag, the selection model decides whether there is a drop at all;
 * for outside paths, the PaneDrop is built here and drop_copies settles copy or move. A release
 * that ended no drag may still act as a click on the pressed row.
 */
#include "pane/pane_drop.h"

#include <algorithm>

#include "data/translation.h"
#include "platform/filesystem_id.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"

namespace tovimar {

namespace {

// Callers must have checked hooks.start_drop: calling an empty std::function throws.
void start_pane_drop(MidColumnPanel& pane, PaneDrop drop) {
    if (drop.folder.empty()) drop.folder = pane.location.current_location;
    const std::string kind = tr(drop.move ? "Move" : "Copy");
    if (pane.pane_selection) {
        pane.pane_selection->show_status(tr_named("{kind_label} in progress...", {{"kind_label", kind}}));
    }
    announce_active_pane(pane);
    pane.hooks.start_drop(pane, std::move(drop));
}

}  // namespace

void finish_pane_drag(MidColumnPanel& pane, DropKeys keys) {
    PaneSelection* model = pane.pane_selection.get();
    // Read before take_drop and cancel_drag, so that the click test below sees the state at the
    // moment of release.
    const bool was_dragging = model && model->dragging;
    // Emptied as it is read, so one press serves at most one release.
    const std::optional<PaneItemRef> pressed = std::exchange(pane.select.pressed_item, {});
    std::optional<PaneDrop> drop = model ? model->take_drop(pane.id, keys) : std::nullopt;
    if (!drop || !pane.hooks.start_drop) {
        // Nothing to drop, or nothing here that copies or moves: no progress is claimed.
        if (model) model->cancel_drag();
    } else {
        start_pane_drop(pane, std::move(*drop));
    }
    if (was_dragging || !pressed) return;
    const auto& selection = pane.select.selection;
    // With A, B and C selected, pressing B must keep all three in case a drag follows; only this
    // release narrows the selection to B.
    if (selection.size() >= 2 &&
        std::find(selection.begin(), selection.end(), *pressed) != selection.end()) {
        pane.select.range_anchor = *pressed;
        select_single_entry(pane, *pressed);
    }
}

void drop_from_outside(MidColumnPanel& pane, std::vector<std::string> paths, std::string folder,
                       DropKeys keys) {
    if (paths.empty() || !pane.hooks.start_drop) return;
    const bool pane_drops_copy = !pane.pane_selection || pane.pane_selection->pane_drops_copy;
    bool same_filesystem = false;
    if (!folder.empty()) {
        const std::optional<uint64_t> items = common_filesystem(paths);
        // Items without a common filesystem id never count as being on the folder's filesystem.
        same_filesystem = items && items == filesystem_id(folder, true);
    }
    PaneDrop drop;
    drop.move = !drop_copies(folder.empty() ? DropInto::pane : DropInto::folder_row,
                             pane_drops_copy, keys, same_filesystem);
    for (std::string& path : paths) drop.items.push_back({std::move(path), false});
    drop.folder = std::move(folder);
    start_pane_drop(pane, std::move(drop));
}

}  // namespace tovimar
