/*
 * Flattens a tree into rows by walking it depth first: each node appends its row, and an open
 * group then walks its children one level deeper. A group's label colour is handed down to its
 * children, while drag marks and missing targets are read from the dock model. The rows are a
 * snapshot with pointers to the nodes, so they have to be built again after the tree changes. The
 * tooltip text is made apart from the walk.
 */
#include "left_dock/dock_rows.h"

#include "data/named_themes.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

struct RowWalk {
    const LeftDockModel& dock;
    std::vector<DockRow>& out;

    void list(const SidebarNodes& nodes, uint32_t depth, const std::optional<std::string>& parent,
              std::optional<uint32_t> inherited) {
        for (size_t index = 0; index < nodes.size(); ++index) {
            const SidebarNode& node = nodes[index];
            DockRow row;
            // The output's size before the push is this row's number in drawing order.
            row.place = {node.id, parent, index, out.size(), node.is_group()};
            row.node = &node;
            row.depth = depth;
            row.place_color = place_color(node.id, node.name, node.color);
            // Depths 0 and 1 share the indent of 4 px; depth 2 gives 20 and depth 3 gives 36.
            row.indent = depth >= 1 ? static_cast<int>(depth - 1) * 16 + 4 : 4;
            row.dragged = dock.dragging && dock.pressed_id == node.id;
            row.element_id = (node.is_group() ? "ld-g-" : "ld-s-") + node.id;
            const DockDropTarget& target = dock.drop_target;
            const bool insert = target.kind == DockDropTarget::Kind::Insert;
            // An insertion at an index is drawn above the row that now holds that index in the
            // same list.
            row.top_line = insert && target.parent == parent && target.index == index;
            // An insertion at a group's end has no row to sit above, so the last child draws it
            // below: with three children, index 3 shows under the child at index 2. At the top
            // level no row draws this line.
            row.bottom_line = insert && parent && index + 1 == nodes.size() &&
                              target.parent == parent && target.index > index;
            if (node.is_group()) {
                const std::optional<uint32_t> own =
                    node.color ? parse_hex_rgb(*node.color) : std::nullopt;
                // A group whose own colour is absent or does not parse takes the one from the
                // group around it.
                row.label_color = own ? own : inherited;
                row.shortcut_count = count_shortcuts(node);
                row.into_highlight = dock.dragging && target.kind == DockDropTarget::Kind::Into &&
                                     target.group_id == node.id;
                out.push_back(row);
                // The children get the colour from the local row; a reference into `out` could
                // dangle as the recursion makes it grow.
                if (node.expanded) list(node.children, depth + 1, node.id, row.label_color);
            } else {
                row.missing = dock.missing_paths.contains(node.path);
                // A missing shortcut gives up its group's colour, so it does not look like a
                // working one.
                row.label_color = row.missing ? std::nullopt : inherited;
                out.push_back(row);
            }
        }
    }
};

}  // namespace

std::vector<DockRow> quick_launch_rows(const LeftDockModel& dock, const SidebarNodes& tree) {
    std::vector<DockRow> rows;
    RowWalk{dock, rows}.list(tree, 0, std::nullopt, std::nullopt);
    return rows;
}

std::string shortcut_tooltip(const std::string& path, bool is_dir, bool missing) {
    if (!missing) return path;
    const std::string name = PathRules::last_component(path);
    // The target is gone, so its kind is judged from the flag and the text: "/srv/notes" without
    // an extension counts as a folder, "/srv/notes.txt" as a file.
    const bool folder = is_dir || (!path.empty() && path.back() == '/') ||
                        !(PathRules::extension(name) || to_lower_unicode(path).ends_with(".lnk"));
    return tr_named("{path}\nThe source {what} no longer exists. Right-click to remove.",
                    {{"path", path}, {"what", folder ? "folder" : "file"}});
}

}  // namespace tovimar
