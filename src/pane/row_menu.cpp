/*
 * Builds the entries of a pane's context menus from plain menu items. The row menu filters the
 * items, adds separators between groups and replaces compress, extract and open-with items by
 * submenu entries that carry the data they need; the background menu only filters and marks what
 * can act. The system menus are fixed item lists whose ids and kinds fit these two builders.
 */
#include "pane/row_menu.h"

#include <algorithm>
#include <set>

#include "data/text_format.h"
#include "ops/archive_location.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

using Tag = MenuItemKind::Tag;

bool is_separator(const MenuItem& item) { return item.kind.tag == Tag::Separator; }

PaneMenuEntry entry_of(PaneMenuEntry::Kind kind, const MenuItem& item) {
    PaneMenuEntry entry;
    entry.kind = kind;
    entry.item = item;
    return entry;
}

// An empty stem would give an archive without a name, so "archive" stands in.
std::string stem_or_archive(const std::string& path) {
    const std::string stem = PathRules::stem(PathRules::last_component(path));
    return stem.empty() ? std::string("archive") : stem;
}

// System items are visible and of Universal scope, so they pass the filters of both the row menu
// and the background menu.
MenuItem system_item(std::string id, std::string label, MenuItemKind kind) {
    return {std::move(id), std::move(label), std::move(kind), true, "", "",
            MenuItemScope::Universal};
}

MenuItem system_separator(std::string id) { return system_item(std::move(id), "", {Tag::Separator, {}}); }

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The id "sys-open-with" is one that row_menu_entries looks for when it builds the handler
// submenu.
const std::vector<MenuItem>& system_item_menu_items() {
    static const std::vector<MenuItem> items{
        system_item("sys-open", "Open", {Tag::Open, {}}),
        system_item("sys-open-with", "Open with", MenuItemKind::shell_verb("openas")),
        system_item("open-in-terminal", "Open terminal here",
                    MenuItemKind::shell_verb("opencontainercmdhere")),
        system_item("copy-as-path", "Copy path", MenuItemKind::shell_verb("copyaspath")),
        system_separator("sys-sep1"),
        system_item("sys-cut", "Cut", {Tag::Cut, {}}),
        system_item("sys-copy", "Copy", {Tag::Copy, {}}),
        system_item("sys-paste", "Paste", {Tag::Paste, {}}),
        system_separator("sys-sep2"),
        system_item("sys-rename", "Rename", {Tag::Rename, {}}),
        system_item("sys-delete", "Delete", {Tag::Delete, {}}),
        system_separator("sys-sep3"),
        system_item("sys-properties", "Properties", MenuItemKind::shell_verb("properties")),
    };
    return items;
}

const std::vector<MenuItem>& system_background_menu_items() {
    static const std::vector<MenuItem> items{
        system_item("sys-paste", "Paste", {Tag::Paste, {}}),
        system_separator("sys-sep1"),
        system_item("open-in-terminal", "Open terminal here",
                    MenuItemKind::shell_verb("opencontainercmdhere")),
        system_item("copy-as-path", "Copy path", MenuItemKind::shell_verb("copyaspath")),
        system_separator("sys-sep2"),
        system_item("sys-properties", "Properties", MenuItemKind::shell_verb("properties")),
    };
    return items;
}

std::vector<PaneMenuEntry> row_menu_entries(const RowMenuInput& input,
                                            const HandlerLister& handlers) {
    // A copy, so that the fallback item can be added without touching the caller's input.
    std::vector<MenuItem> items = input.items;
    if (items.empty()) {
        items.push_back({"rename", "Rename", {Tag::Rename, {}}, true, "file", "",
                         MenuItemScope::Universal});
    }
    // Looks at the items before any filtering, so even an invisible separator turns the automatic
    // group separators off.
    const bool own_separators = std::any_of(items.begin(), items.end(), is_separator);
    std::set<std::string> seen;
    std::optional<std::string> last_group;
    std::vector<PaneMenuEntry> entries;
    for (const MenuItem& item : items) {
        if (!item.visible) continue;
        const bool separator_or_header =
            item.kind.tag == Tag::Separator || item.kind.tag == Tag::GroupHeader;
        // Separators and group headers may repeat an id and are all kept. For other items the
        // first visible one claims the id; an invisible one was skipped above and leaves it free
        // for a later item.
        if (!separator_or_header && !seen.insert(item.id).second) continue;
        if (item.scope == MenuItemScope::Blank || item.id == "send-to-places") continue;
        // Groups "a", "a", "b" give one separator, before the "b" item. An item without a group
        // neither adds a separator nor changes last_group, so "a", none, "a" gives none.
        if (!own_separators && !separator_or_header && !item.group.empty()) {
            if (last_group && *last_group != item.group) {
                entries.push_back(entry_of(PaneMenuEntry::Kind::separator, {}));
            }
            last_group = item.group;
        }
        if (item.id == "compress") {
            PaneMenuEntry entry = entry_of(PaneMenuEntry::Kind::compress, item);
            entry.stem = stem_or_archive(input.path);
            // A path without a parent is taken as lying in the current folder.
            const std::string folder = PathRules::parent(input.path).value_or(".");
            entry.compress_target = unique_child_path(folder, entry.stem, "zip");
            entries.push_back(std::move(entry));
            continue;
        }
        if (item.id == "extract") {
            const auto extension = PathRules::extension(PathRules::last_component(input.path));
            // The folder test comes first, so a folder named like an archive gets no Extract
            // entry.
            if (!input.is_dir && extension && is_archive_extension(*extension)) {
                PaneMenuEntry entry = entry_of(PaneMenuEntry::Kind::extract, item);
                entry.stem = stem_or_archive(input.path);
                entries.push_back(std::move(entry));
            }
            continue;
        }
        // The lister is called while the menu is being built, so its waiting time delays the menu.
        // A folder, an unset lister or an empty list falls through to the plain entry at the end
        // of the loop.
        if ((item.id == "open-with" || item.id == "sys-open-with") && !input.is_dir && handlers) {
            std::vector<OpenWithHandler> found = handlers(input.path);
            if (!found.empty()) {
                PaneMenuEntry entry = entry_of(PaneMenuEntry::Kind::open_with, item);
                entry.handlers = std::move(found);
                entries.push_back(std::move(entry));
                continue;
            }
        }
        // Group headers also arrive here and become entries of kind item; their own tag stays in
        // the copied MenuItem.
        entries.push_back(entry_of(is_separator(item) ? PaneMenuEntry::Kind::separator
                                                      : PaneMenuEntry::Kind::item,
                                   item));
    }
    return entries;
}

std::vector<PaneMenuEntry> background_menu_entries(const std::vector<MenuItem>& items) {
    std::vector<PaneMenuEntry> entries;
    for (const MenuItem& item : items) {
        // Tested before visibility and scope, so separators are kept whatever those say.
        if (is_separator(item)) {
            entries.push_back(entry_of(PaneMenuEntry::Kind::separator, item));
            continue;
        }
        if (!item.visible ||
            (item.scope != MenuItemScope::Blank && item.scope != MenuItemScope::Universal)) {
            continue;
        }
        // Only pasting and shell verbs work without a row under the pointer here; other kinds,
        // such as Rename, stay in the menu but disabled.
        const bool acts = item.kind.tag == Tag::Paste || item.kind.tag == Tag::ShellVerb;
        entries.push_back(
            entry_of(acts ? PaneMenuEntry::Kind::item : PaneMenuEntry::Kind::disabled, item));
    }
    return entries;
}

}  // namespace tovimar
