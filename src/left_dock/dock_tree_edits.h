#pragma once
// Edits of the active tree (the places tree on the Places tab, the Quick Launch tree otherwise)
// and the inline rename. Each edit that changes a tree saves both trees.

#include <optional>
#include <string>

#include "left_dock/left_dock_model.h"

namespace tovimar {

// A fresh "n<ns>" id; bumped until no node of either tree uses it (a coarse clock repeats).
std::string new_dock_node_id(const LeftDockModel& dock);

void select_dock_tab(LeftDockModel& dock, size_t index);

void remove_dock_node(LeftDockModel& dock, const std::string& id);
void set_dock_node_color(LeftDockModel& dock, const std::string& id,
                         const std::optional<std::string>& color);
// Into a group (opened), or to the end of the top level. Nothing when the group is the node,
// lies inside it, is a shortcut or does not exist. True when it moved (and saved).
bool move_dock_node(LeftDockModel& dock, const std::string& id,
                    const std::optional<std::string>& group_id);
void ungroup_dock_group(LeftDockModel& dock, const std::string& id);
// Flips `expanded` of the group with that id, depth first; false when there is none.
bool toggle_sidebar_group(SidebarNodes& tree, const std::string& id);

void begin_dock_node_rename(LeftDockModel& dock, const std::string& id, const std::string& name);
// `text` is the input's text (none: `rename_text`); blank keeps the name, else it is trimmed.
void finish_dock_node_rename(LeftDockModel& dock, const std::optional<std::string>& text = {});
void cancel_dock_node_rename(LeftDockModel& dock);

}  // namespace tovimar
