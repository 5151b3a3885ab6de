#pragma once
// Commands that change the look of the window: interface fonts and size, the theme family,
// single colour-token overrides, theme files and the Appearance page's colour reset. Each applies
// its change at once and saves the settings.

#include <string>
#include <string_view>

#include "ops/notifications.h"

namespace tovimar {

struct AppSettings;
struct WorkspaceState;

// "{family}:dark" or "{family}:light" (any appearance but "dark" is light).
std::string theme_override_key(const AppSettings& settings);

void apply_ui_font_size(WorkspaceState& state);
// `step` is -1 or +1; at a limit nothing changes and nothing is saved.
void adjust_ui_font_size(WorkspaceState& state, float step);
// A size already checked to be 14-22; saved and applied when it changed.
void set_ui_font_size(WorkspaceState& state, float size);

enum class UiFontChoice { cjk = 0, western = 1, custom = 2 };
void set_ui_font(WorkspaceState& state, UiFontChoice which, std::string_view family);

// "theme applied: {name}".
void set_theme_family(WorkspaceState& state, std::string_view family_id, NoteNow now);

// `save_now` false: applied at once, saved by the caller later (a colour being dragged).
void set_theme_override(WorkspaceState& state, std::string_view token, std::string_view color,
                        bool save_now = true);
// Removes only `token` from the current family and mode's overrides.
void reset_theme_override(WorkspaceState& state, std::string_view token);

// The interface language `code` at once (every view re-reads its texts on the next refresh).
void language_select_confirm(WorkspaceState& state, std::string_view code);

// False, and nothing changed, for a text that is no theme file.
bool import_theme_file_text(WorkspaceState& state, std::string_view text);

// The export file's text of the current family, mode and overrides.
std::string current_theme_export_text(const AppSettings& settings);

// On the Appearance page (page 0) the chrome colours go back to the mode's preset.
void reset_appearance_colors(WorkspaceState& state, NoteNow now);

}  // namespace tovimar
