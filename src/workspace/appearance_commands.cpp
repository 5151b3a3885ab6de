/*
 * Each command edits state.current_settings, passes the result to the window through the callbacks
 * in state.appearance, and saves. Either callback may be empty, and then only the settings change.
 * A failed save undoes nothing: the new value stays in memory and the error goes to the status
 * line. Colour overrides are grouped under theme_override_key, so each pair of family and mode
 * keeps its own set.
 */
#include "workspace/appearance_commands.h"

#include <algorithm>

#include "data/font_settings.h"
#include "data/named_themes.h"
#include "data/translation.h"
#include "settings/settings_save.h"
#include "settings/theme_families.h"
#include "settings/theme_file.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

constexpr float min_font_size = 14;
constexpr float max_font_size = 22;
constexpr uint8_t appearance_page = 0;

// A failed save also stays in the settings window's footer until a save succeeds.
void save(WorkspaceState& state) {
    // The dereference relies on a failed save having set settings_save_error.
    if (!save_workspace_settings(state)) {
        state.notes.set_status_message(*state.settings_save_error, note_now());
    }
}

void apply_theme_now(WorkspaceState& state) {
    if (state.appearance.apply_theme) state.appearance.apply_theme(state.current_settings);
}

}  // namespace

std::string theme_override_key(const AppSettings& settings) {
    return settings.theme_family + ":" + (settings.appearance == "dark" ? "dark" : "light");
}

// The font settings are normalised in place before the callback reads them, and also when no
// callback is set.
void apply_ui_font_size(WorkspaceState& state) {
    normalize_font_settings(state.current_settings);
    if (state.appearance.apply_fonts) state.appearance.apply_fonts(state.current_settings);
}

// At 22 a step of +1 gives 23, which is clamped to 22; set_ui_font_size then finds no change and
// returns without saving. The exact float comparison there works because clamp returns the limit
// itself.
void adjust_ui_font_size(WorkspaceState& state, float step) {
    set_ui_font_size(state, std::clamp(state.current_settings.ui_font_size + step, min_font_size,
                                       max_font_size));
}

void set_ui_font_size(WorkspaceState& state, float size) {
    if (size == state.current_settings.ui_font_size) return;
    state.current_settings.ui_font_size = size;
    save(state);
    apply_ui_font_size(state);
}

// The western and custom fonts exclude each other, so choosing one switches the other off but
// keeps its family name. The CJK font is independent of both.
void set_ui_font(WorkspaceState& state, UiFontChoice which, std::string_view family) {
    AppSettings& s = state.current_settings;
    switch (which) {
        case UiFontChoice::cjk:
            s.font_cjk = family;
            s.font_cjk_enabled = true;
            break;
        case UiFontChoice::western:
            s.font_western = family;
            s.font_western_enabled = true;
            s.font_custom_enabled = false;
            break;
        case UiFontChoice::custom:
            s.font_custom = family;
            s.font_custom_enabled = true;
            s.font_western_enabled = false;
            break;
    }
    save(state);
    apply_ui_font_size(state);
}

void set_theme_family(WorkspaceState& state, std::string_view family_id, NoteNow now) {
    state.current_settings.theme_family = family_id;
    // Applied before saving because the callback may rewrite `colors` in the settings; the saved
    // file then holds the new family's colours.
    apply_theme_now(state);
    save(state);
    state.notes.set_status_message(tr_named("theme applied: {name}", {{"name", family_id}}), now);
}

void set_theme_override(WorkspaceState& state, std::string_view token, std::string_view color,
                        bool save_now) {
    AppSettings& s = state.current_settings;
    // operator[] creates the group on the first override for this family and mode.
    s.theme_overrides[theme_override_key(s)].insert_or_assign(std::string(token),
                                                              std::string(color));
    apply_theme_now(state);
    if (save_now) save(state);
}

void reset_theme_override(WorkspaceState& state, std::string_view token) {
    AppSettings& s = state.current_settings;
    // Uses find rather than operator[], so a reset never creates an empty group. If the token has
    // no override, nothing is repainted or saved.
    const auto entry = s.theme_overrides.find(theme_override_key(s));
    if (entry == s.theme_overrides.end() || entry->second.erase(std::string(token)) == 0) return;
    apply_theme_now(state);
    save(state);
}

void language_select_confirm(WorkspaceState& state, std::string_view code) {
    state.current_settings.language = code;
    // The setting keeps the code while the translation side gets the matching column index, so
    // both have to change together.
    set_language_column(language_index(code));
    save(state);
}

// Parsing comes before any change, so a rejected text leaves the state as it was. An unknown
// family is skipped, but the file's overrides are still taken, under the current family.
bool import_theme_file_text(WorkspaceState& state, std::string_view text) {
    Result<ThemeFile> file = parse_theme_file(text);
    if (!file) return false;
    AppSettings& s = state.current_settings;
    if (file->family && find_theme_family(*file->family)) s.theme_family = *file->family;
    if (file->overrides) {
        // The key is computed after the family switch: with "a:dark" current and a file naming the
        // known family "b", the overrides land in "b:dark". They are merged, so tokens the file
        // doesn't name keep their values.
        auto& entry = s.theme_overrides[theme_override_key(s)];
        for (auto& [name, value] : *file->overrides) entry.insert_or_assign(name, std::move(value));
    }
    apply_theme_now(state);
    save(state);
    return true;
}

std::string current_theme_export_text(const AppSettings& settings) {
    const auto entry = settings.theme_overrides.find(theme_override_key(settings));
    return theme_export_text(settings.theme_family, settings.appearance,
                             entry != settings.theme_overrides.end() ? entry->second
                                                                     : ThemeFileOverrides{});
}

// Replaces only `colors`; the token overrides in theme_overrides stay.
void reset_appearance_colors(WorkspaceState& state, NoteNow now) {
    if (state.settings_page != appearance_page) {
        state.notes.set_status_message(tr("nothing to reset on this page"), now);
        return;
    }
    state.current_settings.colors =
        state.theme_mode == "dark" ? kami_theme_colors() : default_light_theme_colors();
    save(state);
    apply_theme_now(state);
    state.notes.set_status_message(tr("appearance colors reset"), now);
}

}  // namespace tovimar
