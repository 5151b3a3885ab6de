/*
 * Carries out presses on the settings controls by changing `current_settings` in place and then
 * saving. The colour mode takes its own path through `set_theme_mode` and a plain save, while the
 * other stored segments and the menu edits run `save_settings_and_apply`. Each menu handler checks
 * `menu_locked` first and returns without saving when there is nothing to change.
 */
#include "settings/settings_controls.h"

#include <algorithm>
#include <chrono>

#include "data/translation.h"
#include "platform/appearance.h"
#include "settings/settings_save.h"
#include "workspace/run_as_admin.h"
#include "workspace/theme_mode.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// Index 0 is light, 1 dark and 2 follows the system, which leaves the current mode standing for
// now.
void choose_color_mode(WorkspaceState& state, uint32_t index) {
    write_segment(state.current_settings, SettingsSegment::appearance_mode, index);
    // "Follow system" takes its mode when the desktop's answer arrives.
    if (index != 2) set_theme_mode(state, index == 1 ? "dark" : "light");
    (void)save_workspace_settings(state);
}

bool menu_locked(const WorkspaceState& state) { return state.current_settings.use_system_menu; }

// Saves and applies a change of the custom menu.
void menu_changed(WorkspaceState& state) { save_settings_and_apply(state); }

uint64_t nanoseconds_since_1970() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    // A clock set before 1970 counts negative, and the cast would wrap that to a huge number.
    return since.count() < 0 ? 0 : static_cast<uint64_t>(duration_cast<nanoseconds>(since).count());
}

}  // namespace

void apply_system_appearance(WorkspaceState& state, std::optional<SystemAppearance> answer) {
    // The answer comes later than the press, and the user may have picked a fixed mode meanwhile;
    // testing the flag now lets that choice stand.
    if (!answer || !state.current_settings.follow_system) return;
    set_theme_mode(state, *answer == SystemAppearance::dark ? "dark" : "light");
    (void)save_workspace_settings(state);
}

void choose_settings_segment(WorkspaceState& state, SettingsSegment segment, uint32_t index,
                             NoteNow now) {
    if (segment == SettingsSegment::appearance_mode) {
        choose_color_mode(state, index);
        return;
    }
    // Administrator goes through the restart question; the question's Yes stores it.
    if (segment == SettingsSegment::priv && index == 1 &&
        !state.current_settings.run_as_administrator) {
        ask_run_as_admin(state, now);
        return;
    }
    write_segment(state.current_settings, segment, index);
    save_settings_and_apply(state);
    if (segment == SettingsSegment::keys_profile)
        state.notes.set_status_message(tr("Key profile applies after restart"), now);
}

void insert_menu_separator_below(WorkspaceState& state, const std::string& id, NoteNow now) {
    if (menu_locked(state)) return;
    MenuScheme* scheme = custom_menu_scheme_mut(state.current_settings);
    if (!scheme) return;
    auto& items = scheme->items;
    const auto found = std::ranges::find(items, id, &MenuItem::id);
    if (found == items.end()) return;
    MenuItem separator;
    // A coarse clock can repeat a value, and "Delete separator" removes every item of an id.
    uint64_t stamp = nanoseconds_since_1970();
    // With "sep-100" and "sep-101" in the list, a stamp of 100 ends at 102.
    while (std::ranges::find(items, "sep-" + std::to_string(stamp), &MenuItem::id) != items.end())
        ++stamp;
    separator.id = "sep-" + std::to_string(stamp);
    separator.label = "menu separator";
    separator.kind.tag = MenuItemKind::Tag::Separator;
    separator.visible = true;
    separator.scope = MenuItemScope::Universal;
    // `found` is still valid, as the list has not changed since the search; below the last item,
    // `found + 1` is `end()` and the separator is appended.
    items.insert(found + 1, std::move(separator));
    menu_changed(state);
    state.notes.set_status_message(tr("Separator added below"), now);
}

void move_menu_item(WorkspaceState& state, const std::string& id, int offset) {
    if (menu_locked(state)) return;
    // A swap that reports false is not saved.
    if (swap_menu_item(state.current_settings, id, offset)) menu_changed(state);
}

void delete_menu_separator(WorkspaceState& state, const std::string& id, NoteNow now) {
    if (menu_locked(state)) return;
    MenuScheme* scheme = custom_menu_scheme_mut(state.current_settings);
    // Matches by id alone, whatever the item's kind, so callers must pass a separator's id. With
    // no match nothing is saved or announced.
    if (!scheme || std::erase_if(scheme->items, [&](const MenuItem& i) { return i.id == id; }) == 0)
        return;
    menu_changed(state);
    state.notes.set_status_message(tr("Separator deleted"), now);
}

void toggle_menu_item(WorkspaceState& state, const std::string& id) {
    if (menu_locked(state)) return;
    const MenuScheme* shown = custom_menu_scheme(state.current_settings);
    // The wanted state is the opposite of what the read-only lookup shows, or visible when it has
    // no such item. It is settled before the mutable scheme is fetched.
    bool visible = true;
    if (shown) {
        if (const auto item = std::ranges::find(shown->items, id, &MenuItem::id);
            item != shown->items.end()) {
            visible = !item->visible;
        }
    }
    MenuScheme* scheme = custom_menu_scheme_mut(state.current_settings);
    if (!scheme) return;
    const auto item = std::ranges::find(scheme->items, id, &MenuItem::id);
    // An item that already has the wanted state needs no save.
    if (item == scheme->items.end() || item->visible == visible) return;
    item->visible = visible;
    menu_changed(state);
}

}  // namespace tovimar
