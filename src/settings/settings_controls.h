#pragma once
// What the controls of the settings pages do: each writes its setting into the workspace's
// settings and ends with the common save-and-apply tail, unless it says otherwise. The Menus
// page's handlers do nothing while the system menu is in use.

#include <cstdint>
#include <optional>
#include <string>

#include "ops/notifications.h"
#include "platform/appearance.h"
#include "settings/settings_segments.h"

namespace tovimar {

struct WorkspaceState;

// A press on item `index` of a segmented control. The colour mode: "Light" and "Dark" clear
// `follow_system` and set the mode through `set_theme_mode`; "Follow system" sets it, and the
// caller asks the desktop off the UI thread (`apply_system_appearance`); then a save. The key
// profile says it applies after a restart. "Administrator" asks before the elevated restart and
// is refused without pkexec.
// The desktop's light or dark preference, asked after "Follow system": applied and saved while
// `follow_system` is still set; unknown: the stored appearance stays.
void apply_system_appearance(WorkspaceState& state, std::optional<SystemAppearance> answer);

void choose_settings_segment(WorkspaceState& state, SettingsSegment segment, uint32_t index,
                             NoteNow now);

// A new separator "sep-{nanoseconds since 1970}" (counted up past ids in use) right below the
// custom menu's item `id`.
void insert_menu_separator_below(WorkspaceState& state, const std::string& id, NoteNow now);

// The item `id` trades places with its neighbour above (-1) or below (+1).
void move_menu_item(WorkspaceState& state, const std::string& id, int offset);

// Removes every item of the custom menu with the separator's id.
void delete_menu_separator(WorkspaceState& state, const std::string& id, NoteNow now);

// The "On" switch of the custom menu's item `id`: shows it when hidden, hides it when shown.
void toggle_menu_item(WorkspaceState& state, const std::string& id);

}  // namespace tovimar
