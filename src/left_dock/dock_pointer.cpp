/*
 * Turns presses, moves and releases into clicks and drags on the dock's active tree. The state
 * lives in the dock model: a press stores the row's id, the point and the click's action, and a
 * far enough move makes it a drag and discards that action. During a drag row_drop_target or
 * end_of_list_target works out a target and set_dock_drop_target stores it. The release then
 * carries out the drop or the click and clears the state, so the target must be stored before it.
 */
#include "left_dock/dock_pointer.h"

#include <algorithm>
#include <cmath>

#include "left_dock/dock_settings_file.h"
#include "left_dock/dock_tree_edits.h"

namespace tovimar {

namespace {

// Moves the dragged node to the list and index of an insertion target. The refusals come before
// the node is taken out, so a refused drop leaves the tree as it was.
void drop_at(LeftDockModel& dock, const std::string& dragged, const DockDropTarget& target) {
    SidebarNodes& tree = active_tree(dock);
    if (target.parent == dragged) return;
    const SidebarNode* node = find_sidebar_node(tree, dragged);
    if (!node) return;
    if (target.parent) {
        // A group cannot go into its own subtree: taking it out would take the destination along.
        if (sidebar_subtree_has_id(*node, *target.parent)) return;
        const SidebarNode* parent = find_sidebar_node(tree, *target.parent);
        if (!parent || !parent->is_group()) return;
    }
    size_t index = target.index;
    if (const auto from = locate_sidebar_node(tree, dragged)) {
        // The target index was counted with the dragged node still in its list, and taking out an
        // earlier node moves the later ones down. In A B C, dropping A before C has index 2, which
        // becomes 1 and gives B A C.
        if (from->group_id == target.parent && from->index < index) --index;
    }
    std::optional<SidebarNode> taken = take_sidebar_node(tree, dragged);
    if (!taken) return;
    SidebarNodes* list = &tree;
    if (target.parent) {
        // Looked up afresh, because taking the node out can move others in memory and leave
        // `parent` dangling. The group is opened so that the dropped row shows.
        SidebarNode* group = find_sidebar_group_mut(tree, *target.parent);
        group->expanded = true;
        list = &group->children;
    }
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(*taken));
    save_dock_trees(dock);
}

}  // namespace

void press_dock_row(LeftDockModel& dock, const std::string& id, DockPoint at,
                    DockPressAction action, int click_count) {
    if (dock.renaming_id == id) return;
    // The first click has already acted at its release. Clearing the state leaves the second
    // release nothing to do, so a double click toggles a group once.
    if (click_count > 1) {
        clear_dock_drag(dock);
        notify(dock);
        return;
    }
    dock.pressed_id = id;
    dock.drop_target = {};
    dock.dragging = false;
    dock.pressed = true;
    dock.press_pos = at;
    dock.press_action = std::move(action);
    notify(dock);
}

void dock_pointer_moved(LeftDockModel& dock, DockPoint at) {
    if (!dock.pressed_id) return;
    if (!dock.dragging) {
        // Each axis is measured by itself: a move of 3 px across and 3 px down is still a click, 4
        // px along one axis is a drag.
        if (dock.pressed && (std::abs(at.x - dock.press_pos.x) >= kDockDragStart ||
                             std::abs(at.y - dock.press_pos.y) >= kDockDragStart)) {
            dock.dragging = true;
            // With the action gone, carrying the row back to where it was pressed does not turn
            // the drag into a click again.
            dock.press_action = {};
            dock.pointer = at;
            dock.pointer_known = true;
            notify(dock);
        }
        return;
    }
    // The ghost follows the pointer by itself: a move alone asks for no redraw.
    dock.pointer = at;
    dock.pointer_known = true;
}

void set_dock_drop_target(LeftDockModel& dock, DockDropTarget target) {
    // Moves that stay over the same target end here and cause no redraw.
    if (!dock.dragging || dock.drop_target == target) return;
    dock.drop_target = std::move(target);
    notify(dock);
}

float row_drop_fraction(const std::vector<DockRowBounds>& bounds, size_t row, float y) {
    if (row >= bounds.size()) return 0.5f;
    const DockRowBounds& b = bounds[row];
    // With a top of 56 and a height of 28, y = 63 gives 0.25. The least height of 1 keeps an empty
    // row from dividing by zero, and the clamp holds a pointer outside the row at its nearer edge.
    return std::clamp((y - b.top) / std::max(b.height, 1.0f), 0.0f, 1.0f);
}

// A group has three zones: above 0.25 of its height the drop goes before it, below 0.75 after it,
// and between them, both limits included, into it. In a 28 px row the outer zones are 7 px each. A
// shortcut has two halves, with 0.5 itself meaning after. A dragged shortcut does get a target
// over itself, and drop_at then puts it back at its old index.
std::optional<DockDropTarget> row_drop_target(const LeftDockModel& dock, const DockRowPlace& place,
                                              float fraction) {
    DockDropTarget insert{DockDropTarget::Kind::Insert, {}, place.parent, place.index};
    if (place.is_group) {
        if (dock.pressed_id == place.id) return std::nullopt;
        if (fraction < 0.25f) return insert;
        if (fraction > 0.75f) return ++insert.index, insert;
        return DockDropTarget{DockDropTarget::Kind::Into, place.id, {}, 0};
    }
    if (fraction >= 0.5f) ++insert.index;
    return insert;
}

DockDropTarget end_of_list_target(const LeftDockModel& dock) {
    // The size still counts a dragged top-level node; drop_at makes up for that when it takes the
    // node out.
    return {DockDropTarget::Kind::Insert, {}, std::nullopt, active_tree(dock).size()};
}

std::optional<DockPressAction> release_dock_pointer(LeftDockModel& dock) {
    std::optional<DockPressAction> launch;
    // A drag released without a target matches neither kind below and changes nothing in the tree.
    if (dock.dragging && dock.pressed_id) {
        const std::string dragged = *dock.pressed_id;
        const DockDropTarget target = dock.drop_target;
        if (target.kind == DockDropTarget::Kind::Into) {
            move_dock_node(dock, dragged, target.group_id);
        } else if (target.kind == DockDropTarget::Kind::Insert) {
            drop_at(dock, dragged, target);
        }
    } else {
        const DockPressAction action = std::exchange(dock.press_action, {});
        if (action.kind == DockPressAction::Kind::ToggleGroup) {
            if (toggle_sidebar_group(active_tree(dock), action.group_id)) save_dock_trees(dock);
        } else if (action.kind == DockPressAction::Kind::Launch) {
            launch = action;
        }
    }
    clear_dock_drag(dock);
    notify(dock);
    return launch;
}

// Sends no notify of its own: a caller that wants a redraw notifies after it, as the press and the
// release do.
void clear_dock_drag(LeftDockModel& dock) {
    dock.pressed_id.reset();
    dock.drop_target = {};
    dock.dragging = false;
    dock.pressed = false;
    dock.pointer_known = false;
    dock.press_action = {};
}

std::optional<DockDragGhost> left_dock_drag_ghost(const LeftDockModel& dock) {
    if (!dock.dragging || !dock.pointer_known || !dock.pressed_id) return std::nullopt;
    // The label "item" stays when the dragged node is no longer in the active tree.
    DockDragGhost ghost{"item", "", false, false, dock.pointer};
    if (const SidebarNode* node = find_sidebar_node(active_tree(dock), *dock.pressed_id)) {
        ghost.label = node->name;
        ghost.is_group = node->is_group();
        ghost.is_dir = node->is_group() || node->is_dir;
        if (!node->is_group()) ghost.path = node->path;
    }
    return ghost;
}

}  // namespace tovimar
