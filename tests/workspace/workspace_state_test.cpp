/*
 * Checks that open_settings_window both marks the settings window as open and stores the requested
 * page number.
 */
#include "workspace/workspace_state.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(WorkspaceState, OpeningTheSettingsWindowRecordsThePage) {
    WorkspaceState state;
    EXPECT_FALSE(state.settings_open);
    open_settings_window(state, 3);
    EXPECT_TRUE(state.settings_open);
    EXPECT_EQ(state.settings_page, 3);
}

}  // namespace
}  // namespace tovimar
