/*
 * Runs a table of drops through drop_copies and checks whether each one copies or moves. For a
 * drop into the pane the setting decides; on a folder row the same filesystem means a move and
 * another one a copy. Ctrl forces a copy in both places, Shift a move only on a folder row.
 */
#include "pane/drop_effect.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(DropEffect, PaneDropsFollowTheSettingFolderRowsTheFilesystem) {
    struct Case {
        const char* name;
        DropInto into;
        bool pane_drops_copy;
        DropKeys keys;
        bool same_filesystem;
        bool copies;
    };
    const DropKeys none{};
    const DropKeys ctrl{.ctrl = true};
    const DropKeys shift{.shift = true};
    const DropKeys both{.ctrl = true, .shift = true};
    // The input that must not count often points the other way: the first folder case has the
    // setting at copy and still moves.
    const Case cases[] = {
        {"pane, setting copy", DropInto::pane, true, none, true, true},
        {"pane, setting move", DropInto::pane, false, none, true, false},
        {"pane, setting move, Ctrl", DropInto::pane, false, ctrl, true, true},
        {"pane, setting copy, Shift does not move", DropInto::pane, true, shift, true, true},
        {"pane, other filesystem, setting move", DropInto::pane, false, none, false, false},
        {"folder, same filesystem", DropInto::folder_row, true, none, true, false},
        {"folder, other filesystem", DropInto::folder_row, false, none, false, true},
        {"folder, same filesystem, Ctrl", DropInto::folder_row, false, ctrl, true, true},
        {"folder, other filesystem, Shift", DropInto::folder_row, true, shift, false, false},
        {"folder, Ctrl wins over Shift", DropInto::folder_row, false, both, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drop_copies(c.into, c.pane_drops_copy, c.keys, c.same_filesystem), c.copies)
            << c.name;
    }
}

}  // namespace
}  // namespace tovimar
