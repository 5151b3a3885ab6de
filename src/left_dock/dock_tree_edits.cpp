/*
 * Changes the dock's trees in memory, then writes both to the settings file and bumps the revision
 * so that views catch up. Nodes are looked up by id in the tree the active tab selects, so an id
 * must belong to that tree when the edit runs. The inline rename lives in the model's rename
 * fields: beginning fills them, finishing or cancelling empties them. Toggling a group neither
 * saves nor notifies, which is left to its caller.
 */
#include "left_dock/dock_tree_edits.h"

#include <algorithm>

#include "left_dock/dock_pointer.h"
#include "left_dock/dock_settings_file.h"

namespace tovimar {

namespace {

// The pointer leads into a vector, so it holds only until a node is added to or removed from the
// tree.
SidebarNode* find_node_mut(SidebarNodes& nodes, const std::string& id) {
    for (SidebarNode& node : nodes) {
        if (node.id == id) return &node;
        if (node.is_group()) {
            if (SidebarNode* found = find_node_mut(node.children, id)) return found;
        }
    }
    return nullptr;
}

bool remove_node(SidebarNodes& nodes, const std::string& id) {
    // A removed group takes its children with it.
    const auto removed = std::erase_if(nodes, [&](const SidebarNode& n) { return n.id == id; });
    if (removed > 0) return true;
    for (SidebarNode& node : nodes) {
        if (node.is_group() && remove_node(node.children, id)) return true;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    // Space and the control characters 9 to 13. Bytes of multi-byte UTF-8 characters never match,
    // so trimming cannot cut one in half.
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::string new_dock_node_id(const LeftDockModel& dock) {
    std::string id = new_sidebar_node_id();
    // The id must be one letter followed by digits, or stoull throws. If "n100" is taken, "n101"
    // is tried next.
    uint64_t number = std::stoull(id.substr(1));
    while (find_sidebar_node(dock.places_tree, id) || find_sidebar_node(dock.apps_tree, id)) {
        id = "n" + std::to_string(++number);
    }
    return id;
}

void select_dock_tab(LeftDockModel& dock, size_t index) {
    // An index past the last tab lands on it: 7 becomes 2.
    dock.active_tab = static_cast<uint8_t>(std::min<size_t>(index, 2));
    notify(dock);
}

void remove_dock_node(LeftDockModel& dock, const std::string& id) {
    remove_node(active_tree(dock), id);
    save_dock_trees(dock);
    notify(dock);
}

void set_dock_node_color(LeftDockModel& dock, const std::string& id,
                         const std::optional<std::string>& color) {
    if (SidebarNode* node = find_node_mut(active_tree(dock), id)) node->color = color;
    save_dock_trees(dock);
    notify(dock);
}

bool move_dock_node(LeftDockModel& dock, const std::string& id,
                    const std::optional<std::string>& group_id) {
    SidebarNodes& tree = active_tree(dock);
    if (group_id == id) return false;
    const SidebarNode* node = find_sidebar_node(tree, id);
    if (!node) return false;
    if (group_id) {
        // A group put inside its own subtree would be cut off from the tree together with its
        // target. This and the next checks run before anything is taken out, so a refused move
        // leaves the tree as it was.
        if (sidebar_subtree_has_id(*node, *group_id)) return false;
        const SidebarNode* group = find_sidebar_node(tree, *group_id);
        if (!group || !group->is_group()) return false;
    }
    std::optional<SidebarNode> taken = take_sidebar_node(tree, id);
    if (!taken) return false;
    if (group_id) {
        // Looked up again because taking the node out can shift its neighbours in their vector,
        // which would leave the earlier pointer aimed at the wrong node.
        SidebarNode* group = find_sidebar_group_mut(tree, *group_id);
        group->expanded = true;
        group->children.push_back(std::move(*taken));
    } else {
        tree.push_back(std::move(*taken));
    }
    save_dock_trees(dock);
    notify(dock);
    return true;
}

void ungroup_dock_group(LeftDockModel& dock, const std::string& id) {
    if (!ungroup_sidebar_group(active_tree(dock), id)) return;
    save_dock_trees(dock);
    notify(dock);
}

bool toggle_sidebar_group(SidebarNodes& tree, const std::string& id) {
    SidebarNode* node = find_node_mut(tree, id);
    if (!node || !node->is_group()) return false;
    node->expanded = !node->expanded;
    return true;
}

void begin_dock_node_rename(LeftDockModel& dock, const std::string& id, const std::string& name) {
    clear_dock_drag(dock);
    dock.renaming_id = id;
    dock.rename_text = name;
    dock.rename_old_name = name;
    dock.rename_fresh = true;
    dock.rename_active = true;
    notify(dock);
}

void finish_dock_node_rename(LeftDockModel& dock, const std::optional<std::string>& text) {
    if (!dock.renaming_id) return;
    // Cleared before the save and the notification, so a second finish for the same rename returns
    // at the check above.
    const std::string id = *std::exchange(dock.renaming_id, std::nullopt);
    dock.rename_active = false;
    // "  Work " becomes "Work"; text of blanks alone becomes empty, which skips the save.
    const std::string name = trimmed(text.value_or(dock.rename_text));
    dock.rename_text.clear();
    dock.rename_old_name.clear();
    dock.rename_fresh = false;
    if (!name.empty()) {
        if (SidebarNode* node = find_node_mut(active_tree(dock), id)) node->name = name;
        save_dock_trees(dock);
    }
    notify(dock);
}

void cancel_dock_node_rename(LeftDockModel& dock) {
    dock.rename_active = false;
    dock.renaming_id.reset();
    dock.rename_text.clear();
    dock.rename_old_name.clear();
    dock.rename_fresh = false;
    notify(dock);
}

}  // namespace tovimar
