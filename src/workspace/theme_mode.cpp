#include "workspace/theme_mode.h"

#include "data/translation.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// A built-in theme of the other mode gives way to its twin: loading the settings takes the mode
// from the active theme, so the chosen mode would not outlive the run.
void follow_with_builtin_theme(AppSettings& settings, const std::string& mode) {
    static constexpr std::string_view kTwins[][2] = {{"Kami", "Kami Light"},
                                                     {"Default Dark", "Default Light"}};
    if (!settings.active_theme) return;
    for (const auto& [dark, light] : kTwins) {
        if (*settings.active_theme == dark || *settings.active_theme == light) {
            settings.active_theme = std::string(mode == "dark" ? dark : light);
        }
    }
}

}  // namespace

void set_theme_mode(WorkspaceState& state, std::string_view mode) {
    const std::string chosen = mode == "dark" ? "dark" : "light";
    state.current_settings.appearance = chosen;
    state.theme_mode = chosen;
    follow_with_builtin_theme(state.current_settings, chosen);
    if (state.apply_theme_mode) state.apply_theme_mode(state.current_settings, chosen);
    if (const Status saved = save_app_settings(state.current_settings); !saved) {
        state.notes.set_status_message(saved.error().message, note_now());
    }
    state.center_change.workspace_save = true;
}

void toggle_theme_mode(WorkspaceState& state, NoteNow now) {
    set_theme_mode(state, state.theme_mode == "dark" ? "light" : "dark");
    state.notes.set_status_message(
        tr_positional("theme: {}", {tr(state.theme_mode == "dark" ? "dark" : "light")}), now);
}

}  // namespace tovimar
