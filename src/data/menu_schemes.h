#pragma once
// The program's own context menus: items from a fixed catalogue arranged in menu schemes that
// the settings keep, the built-in schemes, the repair applied on load and the editing steps.

#include <optional>
#include <string>
#include <vector>

#include "data/json_strict.h"

namespace tovimar {

struct AppSettings;

// Written as a bare string, or {"shell_verb": {"name": verb}} with the verb's letter case kept.
struct MenuItemKind {
    enum class Tag { Open, Rename, Copy, Cut, Paste, Delete, Separator, ShellVerb, GroupHeader };
    Tag tag = Tag::Open;
    std::string verb;  // ShellVerb only

    static MenuItemKind shell_verb(std::string verb) { return {Tag::ShellVerb, std::move(verb)}; }
    bool operator==(const MenuItemKind&) const = default;
};

enum class MenuItemScope { File, Folder, FileAndFolder, Blank, Universal };

struct MenuItem {
    std::string id;     // stable; also chooses the icon
    std::string label;  // English key, shown through tr
    MenuItemKind kind;
    bool visible = true;
    std::string group;
    std::string description;
    MenuItemScope scope = MenuItemScope::Universal;
    bool operator==(const MenuItem&) const = default;
};

struct MenuScheme {
    std::string id;
    std::string name;
    bool is_system = false;
    std::vector<MenuItem> items;
    bool operator==(const MenuScheme&) const = default;
};

// The 53 items a custom scheme is made of, in order.
const std::vector<MenuItem>& menu_item_catalogue();
// The 14 items of the read-only "System menu" scheme.
const std::vector<MenuItem>& system_menu_items();
// "system" ("System menu") and "custom-default" ("Custom (basic)", the whole catalogue).
std::vector<MenuScheme> default_menu_schemes();

// The scheme "custom-default", else the first that is not a system scheme.
const MenuScheme* custom_menu_scheme(const AppSettings& settings);
MenuScheme* custom_menu_scheme_mut(AppSettings& settings);

// The custom scheme's items as panes show them: no group headers, no hidden items except
// separators (a separator stays whatever its flag).
std::vector<MenuItem> visible_custom_menu_items(const AppSettings& settings);

// Swaps the custom scheme's first item `id` with the one `offset` places away. False, changing
// nothing, when the id or the scheme is missing or the move would leave the list.
bool swap_menu_item(AppSettings& settings, const std::string& id, int offset);

// Brings the custom scheme in line with the catalogue (creating it when missing); the user's
// order and visibility stay. True when anything changed.
bool sync_custom_menu_scheme(AppSettings& settings);

// What loading does to the stored schemes: fills and completes them, syncs the custom scheme
// and turns labels stored in another interface language back into their English keys.
// True when the sync or a label repair changed something (filling in alone does not count).
bool repair_menu_schemes_on_load(AppSettings& settings);

// One entry of a folder's location menu built from scheme items.
struct MenuPopupEntry {
    enum class Kind { Open, ShellVerb, Separator };
    Kind kind;
    std::string item_id;
    std::string label;  // English key
    std::string verb;   // ShellVerb only
    bool operator==(const MenuPopupEntry&) const = default;
};

// Visible items outside scope "file": open and shell verbs give entries, separators give
// separators, every other kind nothing.
std::vector<MenuPopupEntry> menu_scheme_popup_entries(const std::vector<MenuItem>& items);

Json json_of(const MenuItemKind& kind);
Json json_of(const MenuItem& item);
Json json_of(const MenuScheme& scheme);
template <>
Result<MenuItemKind> json_as<MenuItemKind>(const Json& value);
template <>
Result<MenuItemScope> json_as<MenuItemScope>(const Json& value);
template <>
Result<MenuItem> json_as<MenuItem>(const Json& value);
template <>
Result<MenuScheme> json_as<MenuScheme>(const Json& value);

}  // namespace tovimar
