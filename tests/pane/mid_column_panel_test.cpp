/*
 * Builds panes with new_mid_column_panel and checks the state they start with. Settings travel
 * from a yazi.toml written into a temp data folder to the fields of pane.view, while the drive
 * list decides the starting folder. The temp data folder is created before the pane and outlives
 * it, because construction is when the settings are read. The last test swaps the source of a
 * finished pane to show that the remote location follows the source.
 */
#include "pane/mid_column_panel.h"

#include <gtest/gtest.h>

#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::TempDataDir;

// One yazi.toml text and the five view values it must lead to. A row that sets one key repeats the
// defaults for the rest, so it also shows that the key changes nothing else.
struct ConstructionCase {
    const char* name;
    const char* yazi_toml;
    SortMode sort_mode;
    bool ascending;
    bool case_sensitive;
    unsigned scroll_margin;
    bool mouse_click;
};

TEST(MidColumnPanelConstruction, TakesViewSettingsFromYaziToml) {
    // A scrolloff that is no number gives 0, not the default 5. Mouse events are split at commas,
    // trimmed and compared whole, so "scroll, click" turns clicks on and "clicks" does not. A
    // quoted "TRUE" does not count as true. With sort_reverse = false, size sorts descending but
    // natural sorts ascending.
    const ConstructionCase cases[] = {
        {"defaults", "", SortMode::name, true, false, 5, true},
        {"scrolloff abc", "[mgr]\nscrolloff = abc\n", SortMode::name, true, false, 0, true},
        {"scrolloff 12", "[mgr]\nscrolloff = 12\n", SortMode::name, true, false, 12, true},
        {"mouse events with a blank", "[mgr]\nmouse_events = \"scroll, click\"\n", SortMode::name,
         true, false, 5, true},
        {"mouse events without click", "[mgr]\nmouse_events = \"scroll,clicks\"\n", SortMode::name,
         true, false, 5, false},
        {"sort_sensitive TRUE", "[mgr]\nsort_sensitive = \"TRUE\"\n", SortMode::name, true, false,
         5, true},
        {"sort_sensitive true", "[mgr]\nsort_sensitive = true\n", SortMode::name, true, true, 5,
         true},
        {"size, reverse false", "[mgr]\nsort_by = \"size\"\nsort_reverse = false\n", SortMode::size,
         false, false, 5, true},
        {"natural, reverse false", "[mgr]\nsort_by = \"natural\"\nsort_reverse = false\n",
         SortMode::natural, true, false, 5, true},
        {"natural, reverse true", "[mgr]\nsort_by = \"natural\"\nsort_reverse = true\n",
         SortMode::natural, false, false, 5, true},
    };
    for (const ConstructionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder per case keeps the settings of one row from reaching the next.
        TempDataDir data;
        data.write("yazi/yazi.toml", c.yazi_toml);
        const MidColumnPanel pane =
            new_mid_column_panel("mid-left", std::make_shared<PaneSelection>(), {}, {"/"});
        EXPECT_EQ(pane.view.sort_mode, c.sort_mode);
        EXPECT_EQ(pane.view.ascending, c.ascending);
        EXPECT_EQ(pane.view.case_sensitive_sort, c.case_sensitive);
        EXPECT_EQ(pane.view.scroll_margin, c.scroll_margin);
        EXPECT_EQ(pane.view.mouse_click, c.mouse_click);
    }
}

TEST(MidColumnPanelConstruction, FlagsAndLineModeFromYaziToml) {
    TempDataDir data;
    data.write("yazi/yazi.toml",
               "[mgr]\nshow_hidden = false\nsort_dir_first = false\nlinemode = \"size\"\n");
    // No drive list is passed here, so the pane takes the real one.
    const MidColumnPanel pane = new_mid_column_panel("p", std::make_shared<PaneSelection>(), {});
    EXPECT_FALSE(pane.view.show_hidden);
    EXPECT_FALSE(pane.view.folders_first);
    EXPECT_EQ(pane.view.line_mode, "size");
    // The linemode key sets only the line mode; the view mode stays on details.
    EXPECT_EQ(pane.view.view_mode, PaneViewMode::details);
    EXPECT_TRUE(is_local_source(pane.location.source));
}

TEST(MidColumnPanelConstruction, StartsOnTheFirstDriveRoot) {
    TempDataDir data;
    struct Case {
        std::vector<std::string> roots;
        const char* label;
        const char* location;
    };
    // The label keeps the root as given, while the location gains a closing slash unless it has
    // one: "/mnt/data" becomes "/mnt/data/". An empty list still starts on "/", yet drive_roots
    // stays empty.
    const Case cases[] = {
        {{"/", "/home"}, "/", "/"},
        {{"/mnt/data", "/"}, "/mnt/data", "/mnt/data/"},
        {{}, "/", "/"},
    };
    for (const Case& c : cases) {
        const MidColumnPanel pane =
            new_mid_column_panel("p", std::make_shared<PaneSelection>(), {}, c.roots);
        EXPECT_EQ(pane.location.root_label, c.label);
        EXPECT_EQ(pane.location.current_location, c.location);
        EXPECT_EQ(pane.location.drive_roots, c.roots);
    }
    // The real drive list always starts with "/".
    const MidColumnPanel pane = new_mid_column_panel("p", std::make_shared<PaneSelection>(), {});
    EXPECT_EQ(pane.location.root_label, "/");
    EXPECT_EQ(pane.location.current_location, "/");
}

TEST(MidColumnPanelConstruction, RemoteLocationOnlyForRemoteSources) {
    TempDataDir data;
    MidColumnPanel pane = new_mid_column_panel("p", std::make_shared<PaneSelection>(), {}, {"/"});
    EXPECT_FALSE(pane_remote_location(pane));
    RemoteTarget target{.host = "h", .user = "u", .remote_path = "/srv", .port = 2222};
    // Replacing the source is enough; the location is derived from it on request.
    pane.location.source = RemoteFolderSource{target};
    EXPECT_EQ(pane_remote_location(pane), target);
}

}  // namespace
}  // namespace tovimar
