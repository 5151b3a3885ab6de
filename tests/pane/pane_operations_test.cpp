#include "pane/pane_operations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "navigation_harness.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

TEST(PaneOperations, LineModesThatShowOwnersWidenTheFourthColumn) {
    struct Case {
        std::string line_mode;
        float width;
    };
    for (const Case& c :
         {Case{"none", 64.0f}, Case{"size", 64.0f}, Case{"Permissions", 96.0f},
          Case{"size_and_OWNER", 96.0f}, Case{"ALL", 96.0f}, Case{"all_of_it", 64.0f}}) {
        NavigationHarness h;
        YaziConfig config;
        config.linemode = c.line_mode;
        config.scrolloff = "3";
        apply_view_settings_to_pane(h.pane, config);
        EXPECT_EQ(h.pane.view.column_widths.at(3), c.width) << c.line_mode;
        EXPECT_EQ(h.pane.view.scroll_margin, 3u);
        EXPECT_EQ(h.changes, 1);
    }
    NavigationHarness wide;
    wide.pane.view.column_widths[3] = 140.0f;
    YaziConfig config;
    config.linemode = "all";
    apply_view_settings_to_pane(wide.pane, config);
    EXPECT_EQ(wide.pane.view.column_widths[3], 140.0f);
}

TEST(PaneOperations, DiskScanSizeOnlyForTheRootAndBelow) {
    const DiskScanTree tree{{"data", {DiskScanNode{"sub", {}, 120, true}}, 300, true}, "/data"};
    struct Case {
        std::string location;
        std::optional<uint64_t> bytes;
    };
    for (const Case& c : {Case{"/data/", 300}, Case{"/data/sub/", 120}, Case{"/datab/", {}},
                          Case{"/Data/", {}}, Case{"/data/gone/", {}}, Case{"/", {}}}) {
        NavigationHarness h;
        h.pane.location.current_location = c.location;
        take_disk_scan_size(h.pane, "/data/", tree);
        if (c.bytes) {
            EXPECT_EQ(h.pane.work.folder_bytes, *c.bytes) << c.location;
            EXPECT_EQ(h.pane.work.folder_size_path, c.location);
            EXPECT_EQ(h.changes, 1);
        } else {
            EXPECT_EQ(h.pane.work.folder_size_path, "") << c.location;
            EXPECT_EQ(h.changes, 0);
        }
    }
}

TEST(PaneOperations, RevealAndCursorFromTheDisk) {
    TempDir dir;
    dir.write("sub/inner.txt", "");
    dir.write("file.txt", "");
    NavigationHarness h("/");
    reveal_path(h.pane, dir / "sub");
    EXPECT_EQ(h.pane.location.current_location, dir / "sub/");
    reveal_path(h.pane, dir / "file.txt");
    EXPECT_EQ(h.pane.location.current_location, dir.path() + "/");
    const PaneItemRef file{dir / "file.txt", false};
    EXPECT_EQ(h.pane.select.cursor, file);
    EXPECT_EQ(h.pane.select.selection, std::vector<PaneItemRef>{file});

    set_cursor_to_path(h.pane, dir / "sub");
    EXPECT_EQ(h.pane.select.cursor, (PaneItemRef{dir / "sub", true}));
    EXPECT_EQ(h.pane.select.selection, std::vector<PaneItemRef>{file});

    toggle_tree_view(h.pane);
    EXPECT_EQ(h.pane.view.view_mode, PaneViewMode::file_tree);
    toggle_tree_view(h.pane);
    EXPECT_EQ(h.pane.view.view_mode, PaneViewMode::details);
}

TEST(PaneOperations, AdoptedSettingsWithOrWithoutHistory) {
    TempDir dir;
    dir.write("a/x", "");
    for (const bool record : {true, false}) {
        NavigationHarness from(dir.path() + "/");
        from.pane.app.middle_click_other_pane = true;
        from.pane.view.column_widths = {200.0f, 90.0f, 140.0f, 96.0f};
        NavigationHarness h(dir.path() + "/");
        adopt_pane_settings(h.pane, from.pane, dir / "a", record);
        EXPECT_TRUE(h.pane.app.middle_click_other_pane);
        EXPECT_EQ(h.pane.view.column_widths, from.pane.view.column_widths);
        EXPECT_EQ(h.pane.location.current_location, dir / "a/");
        EXPECT_EQ(h.pane.location.back_history.size(), record ? 1u : 0u);
    }
}

TEST(PaneOperations, MenuSettingsAndFocus) {
    NavigationHarness h;
    AppSettings settings = default_app_settings();
    settings.pane_click = PaneClick::Open;
    settings.middle_click_folder = "other_pane";
    apply_menu_settings(h.pane, settings);
    EXPECT_TRUE(h.pane.app.single_click_opens);
    EXPECT_TRUE(h.pane.app.middle_click_other_pane);
    EXPECT_EQ(h.pane.app.context_menu_items, visible_custom_menu_items(settings));
    set_settings_open(h.pane, true);
    EXPECT_TRUE(h.pane.app.settings_window_open);
    return_focus_to_list(h.pane);
    EXPECT_TRUE(h.pane.input.focus_request);
}

}  // namespace
}  // namespace tovimar
