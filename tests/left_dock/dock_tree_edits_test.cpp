/*
 * Runs edits on a dock's trees and compares the result as shape text, both in memory and after
 * loading the saved file into a second model. Tables hold the edits and the ways a rename can end,
 * and each case starts from a fresh model. Drops go through the same press, move and release calls
 * as a real drag, so they also cover the step from pointer state to tree edit.
 */
#include "left_dock/dock_tree_edits.h"

#include <gtest/gtest.h>

#include <functional>

#include "left_dock/dock_pointer.h"
#include "left_dock/dock_settings_file.h"
#include "left_dock/dock_fixture.h"

namespace tovimar {
namespace {

using namespace testing;

// An empty parent means the top level. The index counts places in the target list while the
// dragged node is still in it.
DockDropTarget insert_at(std::optional<std::string> parent, size_t index) {
    return {DockDropTarget::Kind::Insert, {}, std::move(parent), index};
}

void drag(LeftDockModel& dock, const std::string& id, const DockDropTarget& target) {
    press_dock_row(dock, id, {10, 10}, {});
    // Ten pixels down is past the drag limit. The target has to be set between this move and the
    // release, because the release carries out the drop and ends the drag.
    dock_pointer_moved(dock, {10, 20});
    ASSERT_TRUE(dock.dragging);
    set_dock_drop_target(dock, target);
    release_dock_pointer(dock);
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique in its table and
// made of letters, digits and underscores.
struct EditCase {
    const char* name;
    std::function<void(LeftDockModel&)> edit;
    const char* expected;
};

class DockTreeEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(DockTreeEdits, ChangesTheActiveTreeAndTheFile) {
    TempDataDir data;
    LeftDockModel dock;
    dock.places_tree = {shortcut("s3"), shortcut("s4"), shortcut("s5"),
                        group("g1", {shortcut("s1"), group("g2", {shortcut("s2")}, false)}, false)};
    dock.apps_tree = {shortcut("a1")};
    GetParam().edit(dock);
    EXPECT_EQ(shape(dock.places_tree), GetParam().expected);
    EXPECT_EQ(shape(dock.apps_tree), "a1");
    EXPECT_FALSE(dock.dragging);
    LeftDockModel reloaded;
    // A refused edit need not have written a file, so the saved tree is compared only when one
    // loads.
    if (reload_dock_trees(reloaded)) {
        EXPECT_EQ(shape(reloaded.places_tree), GetParam().expected);
    }
}

// The shape of the starting tree above, expected wherever an edit is refused. The two have to be
// changed together.
const char* const kUnchanged = "s3 s4 s5 g1-(s1 g2-(s2))";

// Dropping s3 at index 3 of "s3 s4 s5 g1" means just before g1. Once s3 is taken out that place is
// index 2, which gives "s4 s5 s3 g1". An index past the end, such as 99, appends. Receiving a node
// opens the group itself but not the groups around it: g2 opens while g1 stays closed. Ungrouping
// puts the children where the group stood and leaves a nested group as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, DockTreeEdits,
    ::testing::Values(
        EditCase{"remove_shortcut_deep", [](auto& d) { remove_dock_node(d, "s2"); },
                 "s3 s4 s5 g1-(s1 g2-())"},
        EditCase{"remove_group_with_contents", [](auto& d) { remove_dock_node(d, "g1"); },
                 "s3 s4 s5"},
        EditCase{"move_into_itself", [](auto& d) { move_dock_node(d, "g1", "g1"); }, kUnchanged},
        EditCase{"move_into_descendant", [](auto& d) { move_dock_node(d, "g1", "g2"); },
                 kUnchanged},
        EditCase{"move_into_shortcut", [](auto& d) { move_dock_node(d, "s3", "s4"); }, kUnchanged},
        EditCase{"move_into_group_opens_it", [](auto& d) { move_dock_node(d, "s3", "g2"); },
                 "s4 s5 g1-(s1 g2(s2 s3))"},
        EditCase{"move_to_top_level", [](auto& d) { move_dock_node(d, "s2", std::nullopt); },
                 "s3 s4 s5 g1-(s1 g2-()) s2"},
        EditCase{"ungroup", [](auto& d) { ungroup_dock_group(d, "g1"); },
                 "s3 s4 s5 s1 g2-(s2)"},
        EditCase{"ungroup_shortcut_does_nothing", [](auto& d) { ungroup_dock_group(d, "s3"); },
                 kUnchanged},
        EditCase{"drop_down_same_list", [](auto& d) { drag(d, "s3", insert_at({}, 3)); },
                 "s4 s5 s3 g1-(s1 g2-(s2))"},
        EditCase{"drop_past_the_end", [](auto& d) { drag(d, "s3", insert_at({}, 99)); },
                 "s4 s5 g1-(s1 g2-(s2)) s3"},
        EditCase{"drop_into_group_middle",
                 [](auto& d) {
                     // Half way down the row of g1 means into the group, so s4 lands after the
                     // children already there and g1 opens.
                     const DockRowPlace row{"g1", std::nullopt, 3, 3, true};
                     press_dock_row(d, "s4", {0, 0}, {});
                     dock_pointer_moved(d, {0, 5});
                     set_dock_drop_target(d, *row_drop_target(d, row, 0.5f));
                     release_dock_pointer(d);
                 },
                 "s3 s5 g1(s1 g2-(s2) s4)"},
        EditCase{"drop_group_into_own_child",
                 [](auto& d) { drag(d, "g1", insert_at("g2", 0)); }, kUnchanged},
        EditCase{"drop_into_group_list", [](auto& d) { drag(d, "s5", insert_at("g2", 0)); },
                 "s3 s4 g1-(s1 g2(s5 s2))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockTreeEdits, ColourSetAndResetAndUnknownIdStillSaves) {
    TempDataDir data;
    LeftDockModel dock;
    dock.places_tree = {group("g", {})};
    set_dock_node_color(dock, "g", "#4f82ab");
    EXPECT_EQ(dock.places_tree[0].color, "#4f82ab");
    LeftDockModel reloaded;
    ASSERT_TRUE(reload_dock_trees(reloaded));
    EXPECT_EQ(reloaded.places_tree[0].color, "#4f82ab");
    set_dock_node_color(dock, "g", std::nullopt);
    EXPECT_FALSE(dock.places_tree[0].color);
    // With the file gone, finding it again proves that the call saved, even though no node has the
    // id.
    std::filesystem::remove(app_settings_path());
    set_dock_node_color(dock, "nobody", "#000000");
    EXPECT_TRUE(std::filesystem::exists(app_settings_path()));
}

TEST(DockTreeEdits, NewGroupIsAppendedOpenAndBeingRenamed) {
    TempDataDir data;
    write_trees({}, {shortcut("a1")});
    LeftDockModel dock;
    reload_dock_trees(dock);
    dock.active_tab = 2;
    add_dock_group(dock, DockTab::Apps);
    ASSERT_EQ(dock.apps_tree.size(), 2u);
    const SidebarNode& added = dock.apps_tree[1];
    EXPECT_TRUE(added.is_group() && added.expanded && added.children.empty());
    EXPECT_EQ(added.name, "New group");
    // The new group goes straight into renaming, with its default name as the text to edit.
    EXPECT_EQ(dock.renaming_id, added.id);
    EXPECT_EQ(dock.rename_text, "New group");
    add_dock_group(dock, DockTab::Apps);
    EXPECT_NE(dock.apps_tree[2].id, added.id);
}

struct RenameCase {
    const char* name;
    std::function<void(LeftDockModel&)> end;
    const char* expected;
};

class DockRename : public ::testing::TestWithParam<RenameCase> {};

TEST_P(DockRename, EndsAsTheUserMeant) {
    TempDataDir data;
    LeftDockModel dock;
    dock.places_tree = {group("g", {shortcut("s")})};
    // The node sits inside a group, so the rename has to find it below the top level.
    begin_dock_node_rename(dock, "s", "s");
    GetParam().end(dock);
    EXPECT_EQ(dock.places_tree[0].children[0].name, GetParam().expected);
    EXPECT_FALSE(dock.renaming_id);
    EXPECT_FALSE(dock.rename_active);
}

// Text with nothing but blanks counts as no new name. Other text is trimmed at both ends before it
// is stored.
INSTANTIATE_TEST_SUITE_P(
    Table, DockRename,
    ::testing::Values(
        RenameCase{"blank_keeps_the_name", [](auto& d) { finish_dock_node_rename(d, "  \t "); }, "s"},
        RenameCase{"stored_trimmed", [](auto& d) { finish_dock_node_rename(d, "  Tools "); },
                   "Tools"},
        RenameCase{"typed_text_is_used",
                   [](auto& d) {
                       // Without a text argument the finish takes what stands in rename_text.
                       d.rename_text = "Typed";
                       finish_dock_node_rename(d);
                   },
                   "Typed"},
        RenameCase{"escape_then_blur_keeps_it",
                   [](auto& d) {
                       // A text field can lose focus after Escape has already ended the rename, so
                       // a finish after a cancel must change nothing.
                       cancel_dock_node_rename(d);
                       finish_dock_node_rename(d, "Other");
                   },
                   "s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockTabs, APressStoresAtMostTwo) {
    LeftDockModel dock;
    // The value is cut down to 2 and not refused, so 5 selects the last tab.
    select_dock_tab(dock, 5);
    EXPECT_EQ(dock.active_tab, 2);
    select_dock_tab(dock, 1);
    EXPECT_EQ(dock.active_tab, 1);
}

}  // namespace
}  // namespace tovimar
