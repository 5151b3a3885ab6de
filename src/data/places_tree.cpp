/*
 * Walks and edits a tree of groups and shortcuts, writes and reads it as JSON, and picks a colour
 * for a node. The walks match nodes by id and recurse into the child lists of groups. Two orders
 * are used: some walks enter a group's children right after testing it, others test a whole list
 * before going deeper, and the order decides which node wins when an id occurs twice. The mutable
 * group lookup runs on the const path search, while ungrouping and taking edit the list that holds
 * the node.
 */
#include "data/places_tree.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "data/named_themes.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

// `path` works as a stack: an index is pushed before its group is tested and popped when neither
// the group nor anything below it matches. On false the vector therefore holds what it held on
// entry.
bool find_group_path(const SidebarNodes& nodes, const std::string& id, std::vector<size_t>& path) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SidebarNode& node = nodes[i];
        if (!node.is_group()) continue;
        path.push_back(i);
        if (node.id == id || find_group_path(node.children, id, path)) return true;
        path.pop_back();
    }
    return false;
}

// Tests all direct children before going deeper, so an id held both by this group and by a group
// inside it is answered with this group.
std::optional<std::string> innermost_holder(const SidebarNode& group, const std::string& id) {
    for (const SidebarNode& child : group.children) {
        if (child.id == id) return group.id;
    }
    for (const SidebarNode& child : group.children) {
        if (!child.is_group()) continue;
        if (auto holder = innermost_holder(child, id)) return holder;
    }
    return std::nullopt;
}

// `holder` is the id of the group whose list is being searched, none for the top list; each
// recursion passes the current group's id down.
std::optional<SidebarLocation> locate_in(const SidebarNodes& nodes, const std::string& id,
                                         const std::optional<std::string>& holder) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) return SidebarLocation{holder, i};
        if (nodes[i].is_group()) {
            if (auto found = locate_in(nodes[i].children, id, nodes[i].id)) return found;
        }
    }
    return std::nullopt;
}

// None when the id is nowhere; else whether it named a group that was ungrouped.
std::optional<bool> ungroup_in(SidebarNodes& nodes, const std::string& id) {
    const auto found = std::ranges::find(nodes, id, &SidebarNode::id);
    if (found != nodes.end()) {
        // An engaged false ends the search in the recursive callers, whereas nullopt would let
        // them go on to the next group.
        if (!found->is_group()) return false;
        // The children must leave the group before erase destroys it. Inserting at the iterator
        // erase returns keeps their place: [a, G(x, y), b] becomes [a, x, y, b].
        SidebarNodes children = std::move(found->children);
        const auto at = nodes.erase(found);
        nodes.insert(at, std::make_move_iterator(children.begin()),
                     std::make_move_iterator(children.end()));
        return true;
    }
    for (SidebarNode& node : nodes) {
        if (!node.is_group()) continue;
        if (auto done = ungroup_in(node.children, id)) return done;
    }
    return std::nullopt;
}

// FNV-1a over the bytes; the unsigned product wraps modulo 2^32, as the hash expects. Empty input
// returns the start value.
uint32_t fnv1a32(std::string_view bytes) {
    uint32_t hash = 0x811C9DC5u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

std::string new_sidebar_node_id() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    return "n" + std::to_string(nanos < 0 ? 0 : nanos);
}

const SidebarNode* find_sidebar_node(const SidebarNodes& nodes, const std::string& id) {
    for (const SidebarNode& node : nodes) {
        if (node.id == id) return &node;
        if (node.is_group()) {
            if (const SidebarNode* found = find_sidebar_node(node.children, id)) return found;
        }
    }
    return nullptr;
}

std::optional<std::vector<size_t>> sidebar_group_path(const SidebarNodes& nodes,
                                                      const std::string& id) {
    std::vector<size_t> path;
    if (find_group_path(nodes, id, path)) return path;
    return std::nullopt;
}

// Follows the index path from the top list down. A found path holds at least one index, so `node`
// is set by the loop. The pointer goes into a vector and may dangle once a list on the way to it
// gains or loses nodes.
SidebarNode* find_sidebar_group_mut(SidebarNodes& nodes, const std::string& id) {
    const auto path = sidebar_group_path(nodes, id);
    if (!path) return nullptr;
    SidebarNodes* list = &nodes;
    SidebarNode* node = nullptr;
    for (size_t index : *path) {
        node = &(*list)[index];
        list = &node->children;
    }
    return node;
}

SidebarParent parent_group_id(const SidebarNodes& nodes, const std::string& id) {
    if (std::ranges::find(nodes, id, &SidebarNode::id) != nodes.end()) {
        return {SidebarParent::Where::TopList, {}};
    }
    for (const SidebarNode& node : nodes) {
        if (!node.is_group()) continue;
        if (auto holder = innermost_holder(node, id)) {
            return {SidebarParent::Where::Group, std::move(*holder)};
        }
    }
    return {};
}

std::optional<SidebarLocation> locate_sidebar_node(const SidebarNodes& nodes,
                                                   const std::string& id) {
    return locate_in(nodes, id, std::nullopt);
}

std::optional<SidebarNode> take_sidebar_node(SidebarNodes& nodes, const std::string& id) {
    const auto found = std::ranges::find(nodes, id, &SidebarNode::id);
    if (found != nodes.end()) {
        // The node is moved out before erase destroys its slot, and a group takes its whole
        // subtree along.
        SidebarNode taken = std::move(*found);
        nodes.erase(found);
        return taken;
    }
    for (SidebarNode& node : nodes) {
        if (!node.is_group()) continue;
        if (auto taken = take_sidebar_node(node.children, id)) return taken;
    }
    return std::nullopt;
}

bool ungroup_sidebar_group(SidebarNodes& nodes, const std::string& id) {
    return ungroup_in(nodes, id).value_or(false);
}

bool sidebar_subtree_has_id(const SidebarNode& node, const std::string& id) {
    if (node.id == id) return true;
    return std::ranges::any_of(
        node.children, [&](const SidebarNode& child) { return sidebar_subtree_has_id(child, id); });
}

// Groups add only what they hold, so an empty group counts 0.
size_t count_shortcuts(const SidebarNode& node) {
    if (!node.is_group()) return 1;
    size_t count = 0;
    for (const SidebarNode& child : node.children) count += count_shortcuts(child);
    return count;
}

// Adds to what `paths` already holds; shortcuts with the same path collapse into one entry.
void collect_shortcut_paths(const SidebarNodes& nodes, std::set<std::string>& paths) {
    for (const SidebarNode& node : nodes) {
        if (node.is_group()) {
            collect_shortcut_paths(node.children, paths);
        } else {
            paths.insert(node.path);
        }
    }
}

uint32_t place_color(const std::string& id, const std::string& name,
                     const std::optional<std::string>& color) {
    if (color) {
        if (auto own = parse_hex_rgb(*color)) return *own;
    }
    static constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kWellKnown{{
        {"desktop", 0x3F7FBF},
        {"downloads", 0x3F8F6B},
        {"documents", 0xE08A4A},
        {"pictures", 0xC9A227},
        {"music", 0xE0576F},
        {"videos", 0x8F6FC4},
        {"projects", 0x8F6FC4},
    }};
    // Only A-Z matter: no other character lower-cases into these ASCII words.
    const std::string key = to_lower_ascii(trim_white_space(name));
    for (const auto& [word, rgb] : kWellKnown) {
        if (key == word) return rgb;
    }
    static constexpr std::array<uint32_t, 6> kPalette{0x3F7FBF, 0x3F8F6B, 0xE08A4A,
                                                      0x8F6FC4, 0xC9A227, 0xE0576F};
    // The same id gives the same colour as long as the palette is unchanged. An empty id hashes to
    // 2166136261, which leaves 1 modulo 6 and picks 0x3F8F6B.
    return kPalette[fnv1a32(id) % kPalette.size()];
}

Json json_of(const SidebarNode& node) {
    Json out = Json::object();
    // A missing colour is written as an explicit null, not left out.
    const Json color = node.color ? Json(*node.color) : Json(nullptr);
    if (node.is_group()) {
        out["type"] = "group";
        out["id"] = node.id;
        out["name"] = node.name;
        out["expanded"] = node.expanded;
        out["color"] = color;
        Json children = Json::array();
        for (const SidebarNode& child : node.children) children.push_back(json_of(child));
        out["children"] = std::move(children);
    } else {
        out["type"] = "shortcut";
        out["id"] = node.id;
        out["name"] = node.name;
        out["path"] = node.path;
        out["is_dir"] = node.is_dir;
        out["color"] = color;
    }
    return out;
}

// `type` is read and checked first because it decides which further keys are read. The id, name,
// colour and limits are common to both kinds; a group's `path` stays empty, so that limit matters
// only for shortcuts.
template <>
Result<SidebarNode> json_as<SidebarNode>(const Json& value) {
    JsonObjectReader reader(value, "sidebar node");
    std::string type;
    reader.required("type", type);
    if (!reader.ok()) return Error{reader.error()};
    SidebarNode node;
    if (type == "group") {
        node.kind = SidebarNode::Kind::Group;
        reader.optional("expanded", node.expanded);
        reader.optional("children", node.children);
    } else if (type == "shortcut") {
        node.kind = SidebarNode::Kind::Shortcut;
        reader.required("path", node.path);
        reader.optional("is_dir", node.is_dir);
    } else {
        return Error{"sidebar node: unknown variant \"" + type + "\""};
    }
    reader.required("id", node.id);
    reader.required("name", node.name);
    reader.optional("color", node.color);
    reader.limit_text("name", node.name, kMaxRecordTitleBytes);
    reader.limit_text("path", node.path, kMaxRecordPathBytes);
    if (!reader.ok()) return Error{reader.error()};
    return node;
}

}  // namespace tovimar
