/*
 * Checks the start-up rules for the theme mode and for the notice about a moved install, both
 * plain functions of their arguments that give no value when there is nothing to apply or say.
 */
#include "workspace/start_rules.h"

#include <gtest/gtest.h>


namespace tovimar {
namespace {

TEST(StartRules, ThemeMode) {
    // The flag for a dark system decides only when the setting is "system"; an explicit "light"
    // wins over it.
    EXPECT_EQ(start_theme_mode(true, "system"), "dark");
    EXPECT_EQ(start_theme_mode(false, "system"), "light");
    EXPECT_EQ(start_theme_mode(true, "light"), "light");
    // The session's appearance counts only when the settings name neither mode.
    EXPECT_EQ(theme_mode_from_session("system", std::string("dark")), "dark");
    EXPECT_FALSE(theme_mode_from_session("light", std::string("dark")));
    EXPECT_FALSE(theme_mode_from_session("system", std::string("sepia")));
    EXPECT_FALSE(theme_mode_from_session("system", std::nullopt));
}

TEST(StartRules, RelocationNotice) {
    EXPECT_FALSE(relocation_notice(nullptr));
    // An empty old path counts as none, like a null one.
    EXPECT_FALSE(relocation_notice(""));
    EXPECT_EQ(relocation_notice("/opt/old"),
              "Install moved. You may delete the old directory after verifying: /opt/old");
}

}  // namespace
}  // namespace tovimar
