/*
 * Checks how the dock and the settings file stay in step: a poll takes in outside edits, and a
 * save writes the trees back. The dock must tell its own writes from those of others, and must
 * hold off a reload while the user is in the middle of a gesture or a rename.
 */
#include "left_dock/dock_settings_file.h"

#include <gtest/gtest.h>

#include "left_dock/dock_fixture.h"
#include "left_dock/dock_pointer.h"
#include "left_dock/dock_tree_edits.h"

namespace tovimar {
namespace {

using namespace testing;

class DockSettingsFile : public ::testing::Test {
protected:
    TempDataDir data;
    LeftDockModel dock;

    void SetUp() override {
        write_trees({shortcut("p1")}, {shortcut("a1")});
        // Loading here also makes the file count as seen, so the first poll of a test finds no
        // change.
        reload_dock_trees(dock);
    }
};

TEST_F(DockSettingsFile, AHandEditReloadsAtTheNextPoll) {
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));
    write_trees({shortcut("p2"), shortcut("p3")}, {});
    EXPECT_TRUE(reload_dock_if_settings_changed(dock));
    EXPECT_EQ(shape(dock.places_tree), "p2 p3");
    EXPECT_EQ(shape(dock.apps_tree), "");
}

TEST_F(DockSettingsFile, TheDocksOwnSaveDoesNotReload) {
    dock.places_tree.push_back(shortcut("mine"));
    save_dock_trees(dock);
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));
    EXPECT_EQ(shape(dock.places_tree), "p1 mine");
}

TEST_F(DockSettingsFile, NoReloadWhileRenamingPressedOrDragging) {
    // The file changes once, before the blocked polls. A blocked poll must not mark that change as
    // seen, or the last poll would find nothing to load.
    write_trees({shortcut("other")}, {});
    begin_dock_node_rename(dock, "p1", "p1");
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));
    cancel_dock_node_rename(dock);
    press_dock_row(dock, "p1", {0, 0}, {});
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));
    dock_pointer_moved(dock, {0, 9});
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));
    EXPECT_EQ(shape(dock.places_tree), "p1");
    clear_dock_drag(dock);
    EXPECT_TRUE(reload_dock_if_settings_changed(dock));
    EXPECT_EQ(shape(dock.places_tree), "other");
}

TEST_F(DockSettingsFile, AnUnparsableFileKeepsTheTreesAndIsNeverWrittenOver) {
    const std::string broken = "{\"places_tree\": [ this is not json";
    write_settings_text(broken);
    // The poll reports the change although the text cannot be parsed.
    EXPECT_TRUE(reload_dock_if_settings_changed(dock));
    EXPECT_EQ(shape(dock.places_tree), "p1");
    EXPECT_FALSE(reload_dock_if_settings_changed(dock));  // not parsed again until it changes
    // Both edits would normally save, which would destroy the text the user still has to correct.
    remove_dock_node(dock, "p1");
    add_dock_group(dock, DockTab::Places);
    EXPECT_EQ(read_text(app_settings_path()), broken);
}

TEST_F(DockSettingsFile, SavingKeepsTheOtherSettings) {
    AppSettings settings = load_app_settings();
    // Only the file knows the size 19, so it survives only if the save starts from the file's
    // settings and replaces the trees.
    settings.ui_font_size = 19;
    settings.places_tree = {};
    write_settings_text(app_settings_json_text(settings));
    dock.places_tree = {shortcut("kept")};
    save_dock_trees(dock);
    const AppSettings after = load_app_settings();
    EXPECT_EQ(after.ui_font_size, 19);
    EXPECT_EQ(shape(after.places_tree), "kept");
}

}  // namespace
}  // namespace tovimar
