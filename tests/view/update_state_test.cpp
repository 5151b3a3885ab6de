/*
 * Checks what the window shows for an update state: a progress record while an update downloads or
 * installs, and a tooltip, highlight and press action for the logo. Both tests walk a table and
 * pass each state by value to free functions, so the rows share nothing and their order is free.
 */
#include "view/model/update_state.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(UpdateStateView, ProgressAndPct) {
    struct Case {
        std::optional<uint64_t> expected;
        uint64_t received;
        float fraction;
        int pct;
    };
    // Percent rounds to nearest with halves going up: 125 of 1000 is 12.5 and gives 13, 124 gives
    // 12. More bytes than expected stop at 100, and an unknown or zero total gives 0 instead of a
    // division by zero.
    const Case cases[] = {
        {1000, 0, 0.0f, 0},      {1000, 125, 0.125f, 13}, {1000, 124, 0.124f, 12},
        {1000, 2000, 1.0f, 100}, {0, 50, 0.0f, 0},        {std::nullopt, 50, 0.0f, 0},
        {3, 2, 2.0f / 3.0f, 67},
    };
    for (const Case& c : cases) {
        const auto progress =
            update_progress(UpdateDownloading{"1.2.0", "/tmp/t", c.expected, c.received});
        ASSERT_TRUE(progress);
        EXPECT_FLOAT_EQ(progress->fraction, c.fraction) << c.received;
        EXPECT_EQ(progress->pct, c.pct) << c.received;
        EXPECT_EQ(progress->label, "1.2.0");
        EXPECT_EQ(progress->tooltip, "downloading update " + std::to_string(c.pct) + "%");
    }
    const auto installing = update_progress(UpdateInstalling{});
    ASSERT_TRUE(installing);
    EXPECT_EQ(installing->pct, 100);
    EXPECT_EQ(installing->label, "Installing");
    // A state with nothing under way yields an empty result, not a record at zero.
    EXPECT_FALSE(update_progress(UpdateIdle{}));
    EXPECT_FALSE(update_progress(UpdateReady{"1.2.0", "/f"}));
}

TEST(UpdateStateView, LogoPerState) {
    struct Case {
        UpdateState state;
        std::string tooltip;
        bool green;
        LogoPress press;
    };
    // A press acts on the update only when one is available or ready; in the other states it opens
    // the homepage.
    const Case cases[] = {
        {UpdateIdle{}, "Tovimar — open homepage", false, LogoPress::open_homepage},
        {UpdateAvailable{{.version = "1.3"}}, "New version 1.3 — click to update", true,
         LogoPress::start_download},
        {UpdateDownloading{"1.3", "/t", 10, 1}, "downloading update...", true,
         LogoPress::open_homepage},
        {UpdateReady{"1.3", "/f"}, "Update 1.3 ready — click to restart", true,
         LogoPress::apply_update},
        {UpdateInstalling{}, "installing update...", true, LogoPress::open_homepage},
        {UpdateFailed{"no checksum"}, "update failed: no checksum", false,
         LogoPress::open_homepage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(update_logo_tooltip(c.state), c.tooltip);
        EXPECT_EQ(update_logo_highlighted(c.state), c.green) << c.tooltip;
        EXPECT_EQ(logo_press_action(c.state), c.press) << c.tooltip;
    }
}

}  // namespace
}  // namespace tovimar
