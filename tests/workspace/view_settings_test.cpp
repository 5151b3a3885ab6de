/*
 * Checks how text settings from a YaziConfig become typed values. The first test converts preview
 * values alone through preview_settings_from_yazi; the second runs apply_view_settings on a
 * fixture state, then reads the result from the shared pane selection and from both panes of the
 * tab.
 */
#include "workspace/view_settings.h"

#include <gtest/gtest.h>

#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

TEST(ViewSettings, PreviewValuesAreTrimmedAndFallBack) {
    struct Case {
        std::string wrap, tab_size, max_width, max_height;
        PreviewSettings want;
    };
    // "YES" and " true " turn wrap on, while "True" does not. A tab size of "2.5" or "-1" gives 2,
    // and "nan" or "inf" gives the 600 or 900 default, yet "1e3" is read as 1000.
    const std::vector<Case> cases = {
        {"YES", "", "800.5", "tall", {true, 2, 800.5f, 900.0f}},
        {" true ", " 4 ", " 640 ", "", {true, 4, 640.0f, 900.0f}},
        {"True", "2.5", "wide", "1e3", {false, 2, 600.0f, 1000.0f}},
        {"no", "-1", "nan", "inf", {false, 2, 600.0f, 900.0f}},
    };
    for (const Case& c : cases) {
        YaziConfig config;
        config.wrap = c.wrap;
        config.tab_size = c.tab_size;
        config.max_width = c.max_width;
        config.max_height = c.max_height;
        EXPECT_EQ(preview_settings_from_yazi(config), c.want) << c.wrap << "|" << c.tab_size;
    }
}

TEST(ViewSettings, EveryPaneOfTheTabTakesTheValues) {
    WorkspaceFixture f;
    f.state.yazi_config.scrolloff = "ten";
    f.state.yazi_config.mouse_events = "scroll, click ";
    f.state.yazi_config.show_hidden = false;
    f.state.yazi_config.sort_dir_first = false;
    f.state.yazi_config.sort_by = "size";
    f.state.yazi_config.sort_sensitive = "true";
    f.state.yazi_config.linemode = "permissions";
    f.state.yazi_config.wrap = "YES";
    apply_view_settings(f.state);
    EXPECT_TRUE(f.state.pane_selection->preview.wrap);
    const std::vector<PanePtr> panes = f.shell().pane_entities_in_tree_order();
    // Stops the test here on a mismatch, because panes[0] and panes[1] are indexed below.
    ASSERT_EQ(panes.size(), 2u);
    for (const PanePtr& pane : panes) {
        // "ten" is not a number, so the margin is 0.
        EXPECT_EQ(pane->view.scroll_margin, 0u);
        EXPECT_TRUE(pane->view.mouse_click);
        EXPECT_FALSE(pane->view.show_hidden || pane->view.folders_first);
        EXPECT_EQ(pane->view.sort_mode, parse_sort_key("size"));
        EXPECT_TRUE(pane->view.case_sensitive_sort);
        EXPECT_EQ(pane->view.line_mode, "permissions");
        EXPECT_GE(pane->view.column_widths.at(3), 96.0f);
    }
    // Entries must match whole: "clicks" does not count as "click", so the earlier true has to be
    // cleared.
    f.state.yazi_config.mouse_events = "clicks,scroll";
    f.state.yazi_config.scrolloff = " 3 ";
    apply_view_settings(f.state);
    EXPECT_FALSE(panes[0]->view.mouse_click);
    EXPECT_EQ(panes[1]->view.scroll_margin, 3u);
}

}  // namespace
}  // namespace tovimar
