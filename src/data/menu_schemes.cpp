/*
 * Defines the built-in context menu items, keeps the menu schemes in the settings in line with
 * them, and converts schemes to and from JSON. Two static lists, the catalogue for the custom
 * scheme and the shorter system list, are the reference for labels, kinds and descriptions,
 * matched to stored items by id. On load, missing schemes are filled in first, then the custom
 * scheme is synced with the catalogue, and last, translated texts are turned back into their
 * English source. Other functions pick, reorder or convert a scheme's items for display.
 */
#include "data/menu_schemes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/app_settings.h"
#include "data/translation.h"

namespace tovimar {
namespace {

using Tag = MenuItemKind::Tag;
using S = MenuItemScope;

MenuItemKind tag(Tag t) { return {t, {}}; }
MenuItemKind verb(const char* name) { return MenuItemKind::shell_verb(name); }

MenuItem item(const char* id, const char* label, MenuItemKind kind, const char* group,
              const char* description, bool visible, MenuItemScope scope) {
    return {id, label, std::move(kind), visible, group, description, scope};
}

// System items start visible, with universal scope and an empty description. The text repair
// compares against that empty description too.
MenuItem system_item(const char* id, const char* label, const char* group, MenuItemKind kind) {
    return item(id, label, std::move(kind), group, "", true, S::Universal);
}

constexpr const char* kCustomId = "custom-default";
constexpr const char* kCustomName = "Custom (basic)";
constexpr const char* kSystemName = "System menu";
constexpr const char* kSeparatorDescription = "menu separator";

// Used in both directions, for writing a kind and for reading it, so the words are part of the
// file format. ShellVerb is absent because it carries a verb name and is written as an object.
constexpr std::array<std::pair<Tag, const char*>, 8> kUnitKinds{{
    {Tag::Open, "open"},
    {Tag::Rename, "rename"},
    {Tag::Copy, "copy"},
    {Tag::Cut, "cut"},
    {Tag::Paste, "paste"},
    {Tag::Delete, "delete"},
    {Tag::Separator, "separator"},
    {Tag::GroupHeader, "group_header"},
}};

// Shared by writing and reading like the table above. A new scope needs a row here, or its items
// are written without a scope and its word is refused on reading.
constexpr std::array<std::pair<MenuItemScope, const char*>, 5> kScopes{{
    {S::File, "file"},
    {S::Folder, "folder"},
    {S::FileAndFolder, "file_and_folder"},
    {S::Blank, "blank"},
    {S::Universal, "universal"},
}};

MenuScheme system_scheme() { return {"system", kSystemName, true, system_menu_items()}; }

MenuScheme default_custom_scheme() {
    return {kCustomId, kCustomName, false, menu_item_catalogue()};
}

// One body serves const and mutable settings. The fixed id is preferred; failing that, the first
// scheme not marked as system counts as the custom one, whatever its id. The pointer leads into
// the vector and is invalid once schemes are added or removed.
template <typename Schemes>
auto* find_custom_scheme(Schemes& schemes) {
    auto found = std::ranges::find(schemes, std::string(kCustomId), &MenuScheme::id);
    if (found == schemes.end()) found = std::ranges::find(schemes, false, &MenuScheme::is_system);
    return found == schemes.end() ? nullptr : &*found;
}

bool is_separator(const MenuItem& item) { return item.kind.tag == Tag::Separator; }

// The result points into items, so it lasts only as long as that vector is neither changed nor
// destroyed. For the two static lists that means until the program ends.
const MenuItem* find_item(const std::vector<MenuItem>& items, const std::string& id) {
    const auto found = std::ranges::find(items, id, &MenuItem::id);
    return found == items.end() ? nullptr : &*found;
}

// Overwrites all that the catalogue decides and reports whether anything differed. The visible
// flag is left out of both the comparison and the copy, because it is the setting a stored scheme
// may hold differently from the catalogue.
bool copy_catalogue_fields(MenuItem& item, const MenuItem& reference) {
    if (item.label == reference.label && item.group == reference.group &&
        item.description == reference.description && item.kind == reference.kind &&
        item.scope == reference.scope) {
        return false;
    }
    item.label = reference.label;
    item.group = reference.group;
    item.description = reference.description;
    item.kind = reference.kind;
    item.scope = reference.scope;
    return true;
}

// The three items older custom schemes lack go in front of "rename".
bool insert_missing_archive_items(std::vector<MenuItem>& items) {
    // These pointers lead into the static catalogue, not into items, so the insertions below
    // cannot invalidate them. They are collected in catalogue order: compress, extract,
    // open-powershell.
    std::vector<const MenuItem*> missing;
    for (const MenuItem& entry : menu_item_catalogue()) {
        const bool wanted =
            entry.id == "compress" || entry.id == "extract" || entry.id == "open-powershell";
        if (wanted && !find_item(items, entry.id)) missing.push_back(&entry);
    }
    if (missing.empty()) return false;
    // Without a "rename" item the search ends at the end of the list, so the new items are
    // appended.
    const size_t at =
        static_cast<size_t>(std::ranges::find(items, "rename", &MenuItem::id) - items.begin());
    // Adding rank keeps the catalogue order. With "rename" at index 3 and all three missing, they
    // land at 3, 4 and 5, and "rename" moves to 6.
    for (size_t rank = 0; rank < missing.size(); ++rank) {
        const size_t position = std::min(at + rank, items.size());
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), *missing[rank]);
    }
    return true;
}

// The key is itself the wanted stored text, so it is ruled out first. Otherwise text that needs no
// repair could be reported as a change.
bool is_translation_of(std::string_view key, const std::string& text) {
    return text != key && matches_any_translation(key, text);
}

// Stored texts are meant to be the English source strings, which serve as translation keys. This
// walks all schemes, not only the custom one, and returns whether it rewrote anything.
bool repair_translated_texts(AppSettings& settings) {
    bool changed = false;
    for (const char* key : {kSystemName, kCustomName}) {
        for (MenuScheme& scheme : settings.menu_schemes) {
            if (is_translation_of(key, scheme.name)) {
                scheme.name = key;
                changed = true;
            }
        }
    }
    for (MenuScheme& scheme : settings.menu_schemes) {
        for (MenuItem& entry : scheme.items) {
            // Separators are handled apart from the other items and never reach the id lookup. An
            // empty description stays empty, so the separators of the system list are left as they
            // are.
            if (is_separator(entry)) {
                const std::string& text = entry.description;
                // Two fixed spellings are accepted beside whatever the translation lookup
                // recognizes.
                if (!text.empty() && text != kSeparatorDescription &&
                    (matches_any_translation(kSeparatorDescription, text) || text == "菜单分割线" ||
                     text == "功能表分割線")) {
                    entry.description = kSeparatorDescription;
                    changed = true;
                }
                continue;
            }
            // System ids begin with "sys-" and catalogue ids do not, so at most one list knows an
            // id. An item unknown to both has no reference text and keeps its own.
            const MenuItem* reference = find_item(system_menu_items(), entry.id);
            if (!reference) reference = find_item(menu_item_catalogue(), entry.id);
            if (!reference) continue;
            if (is_translation_of(reference->label, entry.label)) {
                entry.label = reference->label;
                changed = true;
            }
            // This item's label is also recognized when it matches a translation of "Send to
            // Apps". That is a different key from the reference label, so the general check above
            // does not cover it.
            if (entry.id == "send-to-apps" && entry.label != reference->label &&
                matches_any_translation("Send to Apps", entry.label)) {
                entry.label = reference->label;
                changed = true;
            }
            // Unlike a label, a description is replaced on any difference, translated or not. A
            // stored description of a known item therefore never survives loading with its own
            // wording.
            if (entry.description != reference->description) {
                entry.description = reference->description;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace

// Built on the first call and shared afterwards, so references and pointers into it stay valid.
// The ids are what stored schemes are matched by; changing one cuts existing items off from their
// reference. The order and visible flags given here apply when a scheme is filled from the
// catalogue, while an item already stored keeps its place and its flag.
const std::vector<MenuItem>& menu_item_catalogue() {
    static const std::vector<MenuItem> catalogue{
        item("open", "Open", tag(Tag::Open), "open",
             "Open the selected item with the default association", true, S::FileAndFolder),
        item("open-with", "Open with", verb("openas"), "open", "Choose another app to open with",
             true, S::FileAndFolder),
        item("cut", "Cut", tag(Tag::Cut), "clipboard", "Cut to clipboard", true, S::FileAndFolder),
        item("copy", "Copy", tag(Tag::Copy), "clipboard", "Copy to clipboard", true,
             S::FileAndFolder),
        item("paste", "Paste", tag(Tag::Paste), "clipboard", "Paste files from clipboard", true,
             S::Blank),
        item("delete", "Delete", tag(Tag::Delete), "modify", "Delete to Recycle Bin", true,
             S::FileAndFolder),
        item("rename", "Rename", tag(Tag::Rename), "modify", "Rename in place", true,
             S::FileAndFolder),
        item("compress", "Compress", verb("compress"), "modify",
             "Compress the selection to a .zip archive (submenu)", true, S::FileAndFolder),
        item("extract", "Extract", verb("extractarchive"), "modify",
             "Extract a .zip/.7z/.rar/.tar archive (submenu)", true, S::File),
        item("new-folder", "New folder", verb("NewFolder"), "new",
             "New folder in the current directory", true, S::Blank),
        item("refresh", "Refresh", verb("refresh"), "view", "Rescan the current directory", true,
             S::Blank),
        item("properties", "Properties", verb("properties"), "props",
             "Open the system Properties dialog", true, S::Universal),
        item("open-system-menu", "Open system menu...", verb("contextmenu"), "escape",
             "Show the basic system menu", true, S::Blank),
        item("edit", "Edit", verb("edit"), "open", "Edit with the associated app (some types)",
             false, S::FileAndFolder),
        item("preview", "Preview", verb("preview"), "open", "Quick-look the selected item", false,
             S::FileAndFolder),
        item("open-new-window", "Open in new window", verb("opennewwindow"), "open",
             "Open in a new file manager window", false, S::FileAndFolder),
        item("run-as-admin", "Run as administrator", verb("runas"), "open",
             "Run the executable elevated", false, S::FileAndFolder),
        item("open-new-tab", "Open in new tab", verb("opentab"), "nav",
             "Open the folder in a new in-app tab", false, S::FileAndFolder),
        item("open-in-terminal", "Open in Terminal", verb("opencontainercmdhere"), "nav",
             "Open its directory in the terminal", false, S::Universal),
        item("open-powershell", "Open in PowerShell", verb("openpowershellhere"), "nav",
             "Open its directory in PowerShell (pwsh) in the terminal", false, S::Universal),
        item("open-file-location", "Open file location", verb("opencontaining"), "nav",
             "Jump a shortcut to its target folder", false, S::FileAndFolder),
        item("open-opposite", "Open in the other pane", verb("openopposite"), "nav",
             "Open in another middle pane", false, S::FileAndFolder),
        item("pin-quick-access", "Pin to Quick access", verb("pintohome"), "nav",
             "Pin the folder to Quick access", false, S::FileAndFolder),
        item("pin-start", "Pin to Start", verb("startpin"), "nav",
             "Pin to the Windows Start menu (does nothing on this system)", false,
             S::FileAndFolder),
        item("paste-shortcut", "Paste shortcut", verb("pastelink"), "clipboard",
             "Paste as shortcut", false, S::Blank),
        item("create-shortcut", "Create shortcut", verb("link"), "clipboard",
             "Create a shortcut in the same directory", false, S::FileAndFolder),
        item("copy-as-path", "Copy path", verb("copyaspath"), "clipboard",
             "Copy the full path to clipboard", false, S::FileAndFolder),
        item("send-to", "Send to...", verb("sendto"), "clipboard", "System 'Send to' submenu",
             false, S::FileAndFolder),
        item("share", "Share", verb("share"), "clipboard", "System share entry", false,
             S::FileAndFolder),
        item("delete-permanent", "Delete permanently", verb("shiftdelete"), "modify",
             "Delete directly, bypassing the Recycle Bin", false, S::FileAndFolder),
        item("undo", "Undo", verb("undo"), "modify", "Undo the last file operation", false,
             S::Blank),
        item("new-shortcut", "New shortcut", verb("NewLink"), "new", "Create a shortcut via wizard",
             false, S::Blank),
        item("new-text", "New text document", verb("NewTextDocument"), "new", "New .txt", false,
             S::Blank),
        item("new-zip", "New compressed folder", verb("NewCompressedFolder"), "new",
             "New empty zip", false, S::Blank),
        item("view-mode", "View...", verb("view"), "view", "Icons/list/details etc.", false,
             S::FileAndFolder),
        item("sort-by", "Sort by...", verb("arrange"), "view", "By name/date/type/size", false,
             S::FileAndFolder),
        item("group-by", "Group by...", verb("groupby"), "view", "None/name/date etc.", false,
             S::FileAndFolder),
        item("extract-all", "Extract all", verb("extract"), "typex",
             "Extract the archive to a folder", false, S::FileAndFolder),
        item("set-wallpaper", "Set as desktop background", verb("setdesktopwallpaper"), "typex",
             "Set the picture as wallpaper", false, S::FileAndFolder),
        item("print", "Print", verb("print"), "typex", "Print printable files", false,
             S::FileAndFolder),
        item("format-disk", "Format...", verb("format"), "disk", "Format the disk", false,
             S::FileAndFolder),
        item("eject", "Eject", verb("eject"), "disk", "Eject the removable device", false,
             S::FileAndFolder),
        item("manage-disk", "Manage", verb("manage"), "disk", "Open Computer Management", false,
             S::FileAndFolder),
        item("previous-versions", "Restore previous versions", verb("previousversions"), "props",
             "Previous versions from shadow copies", false, S::FileAndFolder),
        item("send-to-apps", "Send to Quick Launch", verb("sendtoapps"), "quick",
             "Shown when right-clicking a file or folder; writes to the Quick Launch list", true,
             S::FileAndFolder),
        item("layout-add-left", "Add pane to the left", verb("layout-add-left"), "layout",
             "Split left of the active pane", true, S::Universal),
        item("layout-add-right", "Add pane to the right", verb("layout-add-right"), "layout",
             "Split right of the active pane", true, S::Universal),
        item("layout-add-up", "Add pane above", verb("layout-add-up"), "layout",
             "Split above the active pane", true, S::Universal),
        item("layout-add-down", "Add pane below", verb("layout-add-down"), "layout",
             "Split below the active pane", true, S::Universal),
        item("layout-close", "Close pane", verb("layout-close"), "layout", "Close the active pane",
             true, S::Universal),
        item("layout-equalize", "Equalize panes", verb("layout-equalize"), "layout",
             "Equalize all pane sizes", true, S::Universal),
        item("layout-toggle-left", "Toggle left dock", verb("layout-toggle-left"), "layout",
             "Show or hide the left dock", true, S::Universal),
        item("layout-toggle-right", "Toggle right preview", verb("layout-toggle-right"), "layout",
             "Show or hide the right preview dock", true, S::Universal),
    };
    return catalogue;
}

// Also built once and shared. Separators need distinct ids like other items, since lookups by id
// return the first match.
const std::vector<MenuItem>& system_menu_items() {
    static const std::vector<MenuItem> items{
        system_item("sys-open", "Open", "file", tag(Tag::Open)),
        system_item("sys-open-with", "Open with", "file", verb("openas")),
        system_item("sys-sep1", "", "", tag(Tag::Separator)),
        system_item("sys-cut", "Cut", "edit", tag(Tag::Cut)),
        system_item("sys-copy", "Copy", "edit", tag(Tag::Copy)),
        system_item("sys-paste", "Paste", "edit", tag(Tag::Paste)),
        system_item("sys-sep2", "", "", tag(Tag::Separator)),
        system_item("sys-delete", "Delete", "file", tag(Tag::Delete)),
        system_item("sys-rename", "Rename", "file", tag(Tag::Rename)),
        system_item("sys-sep3", "", "", tag(Tag::Separator)),
        system_item("sys-new-folder", "New folder", "new", verb("NewFolder")),
        system_item("sys-sep4", "", "", tag(Tag::Separator)),
        system_item("sys-properties", "Properties", "file", verb("properties")),
        system_item("sys-refresh", "Refresh", "view", verb("refresh")),
    };
    return items;
}

std::vector<MenuScheme> default_menu_schemes() {
    return {system_scheme(), default_custom_scheme()};
}

// Null when every scheme is a system one, so callers have to check before use. The mutable twin
// below follows the same selection rule.
const MenuScheme* custom_menu_scheme(const AppSettings& settings) {
    return find_custom_scheme(settings.menu_schemes);
}

MenuScheme* custom_menu_scheme_mut(AppSettings& settings) {
    return find_custom_scheme(settings.menu_schemes);
}

// Returns copies in scheme order. Separators are kept even when marked hidden, while group headers
// are dropped even when marked visible. The result is empty when there is no custom scheme.
std::vector<MenuItem> visible_custom_menu_items(const AppSettings& settings) {
    std::vector<MenuItem> out;
    const MenuScheme* scheme = custom_menu_scheme(settings);
    if (!scheme) return out;
    for (const MenuItem& entry : scheme->items) {
        if (entry.kind.tag == Tag::GroupHeader) continue;
        if (entry.visible || is_separator(entry)) out.push_back(entry);
    }
    return out;
}

// Exchanges the item with the one offset places away; those between do not shift. Hidden items and
// separators count as places. Returns false, changing nothing, for an unknown id or a target
// outside the list.
bool swap_menu_item(AppSettings& settings, const std::string& id, int offset) {
    MenuScheme* scheme = custom_menu_scheme_mut(settings);
    if (!scheme) return false;
    auto& items = scheme->items;
    const auto found = std::ranges::find(items, id, &MenuItem::id);
    if (found == items.end()) return false;
    // Computed in a signed type so that a step off the front is seen. Index 0 with offset -1 gives
    // -1 and is refused; in an unsigned type it would wrap to a huge number.
    const auto target = static_cast<long long>(found - items.begin()) + offset;
    if (target < 0 || target >= static_cast<long long>(items.size())) return false;
    std::swap(*found, items[static_cast<size_t>(target)]);
    return true;
}

// Returns whether the settings changed. A scheme that still holds real items gets its catalogue
// fields refreshed but no general refill, so an item removed from it stays removed, except the
// three that insert_missing_archive_items puts back.
bool sync_custom_menu_scheme(AppSettings& settings) {
    MenuScheme* scheme = custom_menu_scheme_mut(settings);
    // A newly added scheme is a full copy of the catalogue and needs no further syncing. It
    // becomes active only if "system" was the active id while the system menu was switched off.
    if (!scheme) {
        settings.menu_schemes.push_back(default_custom_scheme());
        if (settings.active_menu_scheme == "system" && !settings.use_system_menu) {
            settings.active_menu_scheme = kCustomId;
        }
        return true;
    }
    auto& items = scheme->items;
    // Headers go first, so that a list made up of headers and separators counts as separators only
    // in the next test.
    bool changed = std::erase_if(items, [](const MenuItem& entry) {
                       return entry.kind.tag == Tag::GroupHeader;
                   }) > 0;
    // Also true for an empty list. It is taken once before the loop, because the first item added
    // would turn it false and stop the refill after one entry.
    const bool only_separators = std::ranges::all_of(items, is_separator);
    for (const MenuItem& reference : menu_item_catalogue()) {
        // Searched anew for each reference, since push_back may move the items and invalidate
        // earlier iterators.
        const auto found = std::ranges::find(items, reference.id, &MenuItem::id);
        if (found != items.end()) {
            changed |= copy_catalogue_fields(*found, reference);
        } else if (only_separators) {
            items.push_back(reference);
            changed = true;
        }
    }
    // The compound assignment always runs the call, even when changed is already true; a
    // short-circuiting form would skip the insertion.
    changed |= insert_missing_archive_items(items);
    return changed;
}

// Guarantees at least one system scheme with items and one custom scheme. The result reports only
// what the sync and the text repair changed; defaults filled in before them do not count by
// themselves.
bool repair_menu_schemes_on_load(AppSettings& settings) {
    auto& schemes = settings.menu_schemes;
    // Must come before the system check and the sync. Those would otherwise build the two schemes
    // one by one from an empty list.
    if (schemes.empty()) schemes = default_menu_schemes();
    if (std::ranges::none_of(schemes, &MenuScheme::is_system)) {
        schemes.insert(schemes.begin(), system_scheme());
    }
    // Only an empty system scheme is refilled. One that has items keeps its own selection and
    // order.
    for (MenuScheme& scheme : schemes) {
        if (scheme.is_system && scheme.items.empty()) scheme.items = system_menu_items();
    }
    // Both results are stored before they are combined, so the text repair runs even when the sync
    // has already reported a change.
    const bool synced = sync_custom_menu_scheme(settings);
    const bool translated = repair_translated_texts(settings);
    return synced || translated;
}

// Reduces items to the three kinds a popup entry can have. Hidden items and those meant for files
// alone are skipped, and here a separator must be visible too. The built-in system list of 14
// items gives 9 entries: cut, copy, paste, delete and rename fall out through the default case.
std::vector<MenuPopupEntry> menu_scheme_popup_entries(const std::vector<MenuItem>& items) {
    std::vector<MenuPopupEntry> out;
    for (const MenuItem& entry : items) {
        if (!entry.visible || entry.scope == S::File) continue;
        switch (entry.kind.tag) {
            case Tag::Open:
                out.push_back({MenuPopupEntry::Kind::Open, entry.id, entry.label, {}});
                break;
            case Tag::ShellVerb:
                out.push_back(
                    {MenuPopupEntry::Kind::ShellVerb, entry.id, entry.label, entry.kind.verb});
                break;
            case Tag::Separator:
                out.push_back({MenuPopupEntry::Kind::Separator, entry.id, {}, {}});
                break;
            default:
                break;
        }
    }
    return out;
}

// A plain kind becomes a word such as "open". A shell verb becomes an object, for example
// {"shell_verb": {"name": "openas"}}. A tag without a table row gives null, which the reader below
// refuses.
Json json_of(const MenuItemKind& kind) {
    if (kind.tag == Tag::ShellVerb) {
        Json out = Json::object();
        out["shell_verb"] = Json::object({{"name", kind.verb}});
        return out;
    }
    for (const auto& [t, name] : kUnitKinds) {
        if (t == kind.tag) return name;
    }
    return nullptr;
}

// The Json type keeps insertion order, so the order of these assignments is the order of keys in
// the file.
Json json_of(const MenuItem& item) {
    Json out = Json::object();
    out["id"] = item.id;
    out["label"] = item.label;
    out["kind"] = json_of(item.kind);
    out["visible"] = item.visible;
    out["group"] = item.group;
    out["description"] = item.description;
    for (const auto& [scope, name] : kScopes) {
        if (scope == item.scope) out["scope"] = name;
    }
    return out;
}

// Items are written in list order, which is also their menu order, so an array preserves what
// swap_menu_item arranged.
Json json_of(const MenuScheme& scheme) {
    Json out = Json::object();
    out["id"] = scheme.id;
    out["name"] = scheme.name;
    out["is_system"] = scheme.is_system;
    Json items = Json::array();
    for (const MenuItem& entry : scheme.items) items.push_back(json_of(entry));
    out["items"] = std::move(items);
    return out;
}

// Accepts the two shapes json_of writes for a kind. Words must match exactly, including case, and
// any other shape is an error rather than a default.
template <>
Result<MenuItemKind> json_as<MenuItemKind>(const Json& value) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (const auto& [t, unit] : kUnitKinds) {
            if (name == unit) return tag(t);
        }
        return Error{"unknown menu item kind \"" + name + "\""};
    }
    // The size test refuses an object with further keys beside "shell_verb". Inside the nested
    // object only "name" is looked at, and it must be a string.
    if (value.is_object() && value.size() == 1 && value.contains("shell_verb")) {
        JsonObjectReader reader(value["shell_verb"], "shell_verb");
        std::string name;
        reader.required("name", name);
        if (!reader.ok()) return Error{reader.error()};
        return MenuItemKind::shell_verb(std::move(name));
    }
    return Error{std::string("unknown menu item kind ") + value.dump()};
}

// An unknown word is an error, but an item without any "scope" key is accepted, because the item
// reader treats that field as optional.
template <>
Result<MenuItemScope> json_as<MenuItemScope>(const Json& value) {
    if (!value.is_string())
        return Error{std::string("expected string, found ") + value.type_name()};
    const std::string& name = value.get_ref<const std::string&>();
    for (const auto& [scope, word] : kScopes) {
        if (name == word) return scope;
    }
    return Error{"unknown menu item scope \"" + name + "\""};
}

// Without an id, label or kind there is no usable item, so those are required. Each other field
// keeps the default of a fresh MenuItem when its key is missing, but a present value of the wrong
// type still fails the item.
template <>
Result<MenuItem> json_as<MenuItem>(const Json& value) {
    JsonObjectReader reader(value, "menu item");
    MenuItem item;
    reader.required("id", item.id);
    reader.required("label", item.label);
    reader.required("kind", item.kind);
    reader.optional("visible", item.visible);
    reader.optional("group", item.group);
    reader.optional("description", item.description);
    reader.optional("scope", item.scope);
    if (!reader.ok()) return Error{reader.error()};
    return item;
}

// A single unreadable item fails the whole scheme. The message grows at each level, for example:
// menu scheme: "items": [2]: menu item: missing key "label". A missing "items" key leaves the list
// as a fresh MenuScheme has it.
template <>
Result<MenuScheme> json_as<MenuScheme>(const Json& value) {
    JsonObjectReader reader(value, "menu scheme");
    MenuScheme scheme;
    reader.required("id", scheme.id);
    reader.required("name", scheme.name);
    reader.optional("is_system", scheme.is_system);
    reader.optional("items", scheme.items);
    if (!reader.ok()) return Error{reader.error()};
    return scheme;
}

}  // namespace tovimar
