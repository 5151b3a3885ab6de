/*
 * Checks the menu's entries as one string, then runs some of them by label against a pane with two
 * files.
 */
#include "commands/organize_menu.h"

#include <gtest/gtest.h>

#include "command_fixture.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

TEST(OrganizeMenu, EntriesInOrderWithTheirSeparatorsAndCommands) {
    const std::vector<OrganizeEntry> entries = organize_menu_entries();
    std::string labels;
    for (const OrganizeEntry& entry : entries) {
        // A "| " in the expected text marks a separator drawn before that entry.
        labels += (entry.separator_before ? "| " : "") + entry.label + "; ";
    }
    EXPECT_EQ(labels,
              "Open; Select all; Invert selection; Copy full path; | Extract zip; Bulk rename; "
              "| Recycle Bin; Empty Recycle Bin; | Keymap; User guide; ");
    CommandFixture f;
    f.dir.write("a.txt", "a");
    f.dir.write("b.txt", "b");
    f.point_at("a.txt");
    const auto run = [&](std::string_view label) {
        // A label that matches no entry runs nothing, so a renamed entry shows up in the checks
        // that follow.
        for (const OrganizeEntry& entry : entries) {
            if (entry.label == label) entry.run(f.state);
        }
    };
    run("Select all");
    EXPECT_EQ(f.pane().select.selection.size(), 2u);
    run("Invert selection");
    EXPECT_TRUE(f.pane().select.selection.empty());
    f.point_at("a.txt");
    run("Copy full path");
    // The copy is expected to fail here, and the reason must reach the status line.
    EXPECT_EQ(f.status(), "clipboard copy failed: OpenClipboard failed");
    run("Keymap");
    EXPECT_TRUE(f.state.keymap_open);
}

}  // namespace
}  // namespace tovimar
