/*
 * Builds what is drawn beside the pointer during a pane drag. The items are gathered first, then
 * the drop target settles whether a release would work, and the caption comes last because it
 * needs both a possible drop and a known folder. The chip layout stands apart and works from
 * widths alone.
 */
#include "view/model/drag_ghost.h"

#include <variant>

#include "data/translation.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The lookup by id goes first; the slot folders step in when it is unset or finds nothing. An id
// other than "mid-left" falls to the right slot.
std::optional<std::string> pane_folder(const GhostPanes& panes, const std::string& pane_id) {
    if (panes.folder_of) {
        if (std::optional<std::string> folder = panes.folder_of(pane_id)) return folder;
    }
    return pane_id == "mid-left" ? panes.left_slot_folder : panes.right_slot_folder;
}

// A folder row that is a dragged item or lies inside one takes no drop.
bool folder_takes_drop(const PaneSelection& model, const std::string& folder) {
    for (const PaneItemRef& item : model.drag_items) {
        if (PathRules::is_within(folder, item.path)) return false;
    }
    return true;
}

}  // namespace

std::string drag_ghost_caption(bool copy, std::string_view folder) {
    return tr(copy ? "copy to" : "move to") + " '" + PathRules::key(folder) + "'";
}

std::optional<DragGhost> file_drag_ghost(const PaneSelection& model, const GhostPanes& panes) {
    if (!model.drag_source_pane || !model.dragging) return std::nullopt;
    DragGhost ghost;
    ghost.pointer = model.drag_last_point.value_or(model.drag_press_point.value_or(DragPoint{}));
    ghost.copy = model.drag_copy;
    for (const DragRow& row : model.drag_rows) ghost.items.push_back({row.name, row.path, row.is_dir});
    // Without rows the label and first path make up one item, so the list is never empty.
    if (ghost.items.empty()) {
        ghost.items.push_back({model.drag_label.empty() ? "File" : model.drag_label,
                               model.drag_first_path.value_or(""), model.drag_first_is_dir});
    }
    std::optional<std::string> target;
    if (const auto* folder = std::get_if<DropOnFolder>(&model.drop_target)) {
        ghost.drop_possible = folder_takes_drop(model, folder->folder);
        target = folder->folder;
    } else if (const auto* pane = std::get_if<DropOnPane>(&model.drop_target)) {
        ghost.drop_possible = pane->pane_id != *model.drag_source_pane;
        target = pane_folder(panes, pane->pane_id);
    }
    // A drop on another pane that shows the source folder stays possible but gets no caption.
    if (ghost.drop_possible && target && !target->empty() &&
        !(model.drag_source_folder && PathRules::same_folder(*model.drag_source_folder, *target))) {
        ghost.caption = drag_ghost_caption(ghost.copy, *target);
    }
    return ghost;
}

std::vector<ChipSpot> wrap_ghost_chips(const std::vector<float>& widths, float height,
                                       float max_width, float gap) {
    std::vector<ChipSpot> spots;
    float x = 0.0f;
    float y = 0.0f;
    for (const float width : widths) {
        // Testing x > 0 keeps an overwide chip from leaving an empty line before it. With
        // max_width 100, height 20 and gap 4, widths 60, 50 and 120 land at (0, 0), (0, 24) and
        // (0, 48).
        if (x > 0.0f && x + width > max_width) {
            x = 0.0f;
            y += height + gap;
        }
        spots.push_back({x, y});
        x += width + gap;
    }
    return spots;
}

}  // namespace tovimar
