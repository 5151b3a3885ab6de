/*
 * Checks that a change of theme mode reaches the state, the apply hook, the status message and the
 * saved settings. The settings are read back from a temporary data folder, so each test starts
 * without stored ones. The active theme follows the mode unless it is one of the user's own.
 */
#include "workspace/theme_mode.h"

#include <gtest/gtest.h>

#include "data/translation.h"
#include "support/temp_data_dir.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

TEST(ThemeMode, ToggleSavesTheModeSoItOutlivesTheRun) {
    testing::TempDataDir data;
    // Fixes the language, since the status text is compared word for word below.
    set_language_column(0);
    WorkspaceState state;
    std::vector<std::string> applied;
    state.apply_theme_mode = [&](AppSettings& settings, const std::string& mode) {
        applied.push_back(mode);
        settings.colors.toolbar = mode == "dark" ? "#202020" : "#f0f0f0";
    };
    // The first toggle gives "light" because a fresh state starts dark.
    for (const std::string mode : {"light", "dark", "light"}) {
        toggle_theme_mode(state, note_now());
        EXPECT_EQ(state.theme_mode, mode);
        EXPECT_EQ(state.notes.status_message(), "theme: " + mode);
        // Taking the flag also clears it, so every round has to set it anew.
        EXPECT_TRUE(std::exchange(state.center_change.workspace_save, false));
        const AppSettings loaded = load_app_settings();
        EXPECT_EQ(loaded.appearance, mode);
        EXPECT_EQ(loaded.active_theme, mode == "dark" ? "Kami" : "Kami Light");
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"light", "dark", "light"}));
}

TEST(ThemeMode, AThemeOfTheUsersOwnStaysActive) {
    testing::TempDataDir data;
    WorkspaceState state;
    // "Mine" is not one of the two themes that the modes switch between, so only the appearance
    // changes.
    state.current_settings.active_theme = "Mine";
    set_theme_mode(state, "light");
    EXPECT_EQ(state.current_settings.active_theme, "Mine");
    EXPECT_EQ(state.current_settings.appearance, "light");
}

}  // namespace
}  // namespace tovimar
