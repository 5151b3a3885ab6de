/*
 * Checks window rules that need no window: the start size from the screen, the settings page from
 * an environment value and the title in chooser mode. They are plain calls with fixed inputs.
 */
#include "app/main_window_rules.h"

#include <gtest/gtest.h>

#include "app/start_args.h"
#include "workspace/window_title.h"

namespace tovimar {
namespace {

TEST(MainWindowRules, StartSizeFollowsThePrimaryScreen) {
    EXPECT_EQ(main_window_start_size(WindowExtent{1920, 1080}), (WindowExtent{1440, 900}));
    // The window takes 85% of the screen up to 1440 x 900: 1366 * 0.85 = 1161.1, while 1920 * 0.85
    // = 1632 is capped.
    const WindowExtent small = main_window_start_size(WindowExtent{1366, 768});
    EXPECT_NEAR(small.width, 1161.1, 1e-9);
    EXPECT_NEAR(small.height, 652.8, 1e-9);
    EXPECT_EQ(main_window_start_size(std::nullopt), (WindowExtent{1440, 900}));
}

TEST(MainWindowRules, SettingsPageFromTheEnvironment) {
    EXPECT_EQ(settings_page_from_environment(nullptr), std::nullopt);
    // Unset gives no page, but set and unusable text gives page 0, including 300, which exceeds
    // uint8_t.
    const std::pair<const char*, uint8_t> cases[] = {
        {"3", 3}, {"0", 0}, {"255", 255}, {"x", 0}, {"300", 0}, {"", 0}, {"3x", 0}, {"-1", 0},
    };
    for (const auto& [text, page] : cases) {
        EXPECT_EQ(settings_page_from_environment(text), std::optional<uint8_t>(page)) << text;
    }
}

TEST(MainWindowRules, ChooserTitle) {
    EXPECT_EQ(window_title(ChooserArgs{}.active(), {}, {}), "Tovimar");
    // Either chooser argument alone is enough.
    EXPECT_EQ(window_title(ChooserArgs{std::nullopt, "/tmp"}.active(), {}, {}),
              "Tovimar [Chooser]");
    EXPECT_EQ(window_title(ChooserArgs{"/tmp/out", std::nullopt}.active(), {}, {}),
              "Tovimar [Chooser]");
}

}  // namespace
}  // namespace tovimar
