#pragma once
// The left dock's places and apps trees: groups and shortcuts at any depth, their JSON form and
// the walks the dock edits them with. The walks search in different orders on purpose: each
// answers the way its caller relies on when an id could occur twice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/json_strict.h"

namespace tovimar {

struct SidebarNode {
    enum class Kind { Group, Shortcut };
    Kind kind = Kind::Shortcut;
    std::string id;
    std::string name;
    std::optional<std::string> color;  // in the form parse_hex_rgb reads
    // Group only.
    bool expanded = true;
    std::vector<SidebarNode> children;
    // Shortcut only: a file or folder path or a program.
    std::string path;
    bool is_dir = false;

    bool is_group() const { return kind == Kind::Group; }
    bool operator==(const SidebarNode&) const = default;
};

using SidebarNodes = std::vector<SidebarNode>;

// "n" and the current time in nanoseconds since 1970 (0 for a clock before 1970).
std::string new_sidebar_node_id();

// Depth first: a group's children are searched before its next sibling.
const SidebarNode* find_sidebar_node(const SidebarNodes& nodes, const std::string& id);

// Positions from the top list down to the group with `id` (groups only, depth first).
std::optional<std::vector<size_t>> sidebar_group_path(const SidebarNodes& nodes,
                                                      const std::string& id);
SidebarNode* find_sidebar_group_mut(SidebarNodes& nodes, const std::string& id);

struct SidebarParent {
    enum class Where { NotFound, TopList, Group };
    Where where = Where::NotFound;
    std::string group_id;  // Group only: the innermost group holding the node
};
// The top list first, then each group in order, depth first.
SidebarParent parent_group_id(const SidebarNodes& nodes, const std::string& id);

struct SidebarLocation {
    std::optional<std::string> group_id;  // none: the top list
    size_t index = 0;
};
// Depth first; each group is searched right after it has been tested.
std::optional<SidebarLocation> locate_sidebar_node(const SidebarNodes& nodes,
                                                   const std::string& id);

// Removes and returns the node; every node of a list is tested before any group's children.
std::optional<SidebarNode> take_sidebar_node(SidebarNodes& nodes, const std::string& id);

// Replaces the group with its children in its place. False for a shortcut or an unknown id.
bool ungroup_sidebar_group(SidebarNodes& nodes, const std::string& id);

bool sidebar_subtree_has_id(const SidebarNode& node, const std::string& id);
size_t count_shortcuts(const SidebarNode& node);
void collect_shortcut_paths(const SidebarNodes& nodes, std::set<std::string>& paths);

// The node's own colour when it parses, else one by its well-known name, else one of six picked
// by a hash of the id.
uint32_t place_color(const std::string& id, const std::string& name,
                     const std::optional<std::string>& color);

Json json_of(const SidebarNode& node);
template <>
Result<SidebarNode> json_as<SidebarNode>(const Json& value);

}  // namespace tovimar
