/*
 * Drops two files from outside on a pane and checks whether the result is a copy or a move, and
 * into which folder. A drop on the pane itself obeys the copy setting, while a drop on a folder
 * row goes by whether source and target share a filesystem. Held keys can override that choice.
 * The start_drop hook catches the decision, so no file is copied or moved.
 */
#include "pane/pane_drop.h"

#include <gtest/gtest.h>

#include "support/other_fs.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(DropFromOutside, CopiesOrMovesLikeADropBetweenPanes) {
    testing::TempDataDir data;
    testing::TempDir dir;
    // The blank and the percent sign show that paths arrive unchanged.
    const std::string a = dir.write("from/a b%", "a");
    const std::string b = dir.write("from/y", "y");
    dir.write("photos/x", "");
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    // The rules differ between filesystems, so the test is skipped where no second one is at hand.
    if (!other) GTEST_SKIP() << why;
    const std::string photos = dir / "photos";
    struct Case {
        const char* name;
        bool drags_copy;
        DropKeys keys;
        std::string folder;
        PaneDrop expected;
    };
    const std::vector<PaneItemRef> items{{a, false}, {b, false}};
    // An empty folder means the pane's own folder "/". There Ctrl forces a copy but Shift has no
    // effect. On a folder row the setting is ignored: the same filesystem moves and another one
    // copies, unless Ctrl forces a copy or Shift a move.
    const Case cases[] = {
        {"the setting copies", true, {}, "", {items, "/", false}},
        {"the setting moves", false, {}, "", {items, "/", true}},
        {"Ctrl forces a copy", false, {.ctrl = true}, "", {items, "/", false}},
        {"Shift does not turn a pane drop", true, {.shift = true}, "", {items, "/", false}},
        {"a folder row on the same filesystem", true, {}, photos, {items, photos, true}},
        {"a folder row, Ctrl", false, {.ctrl = true}, photos, {items, photos, false}},
        {"a folder row on another filesystem", false, {}, other->path(),
         {items, other->path(), false}},
        {"a folder row on another filesystem, Shift", true, {.shift = true}, other->path(),
         {items, other->path(), true}},
    };
    for (const Case& c : cases) {
        MidColumnPanel pane =
            new_mid_column_panel("mid-right", std::make_shared<PaneSelection>(), {}, {"/"});
        pane.pane_selection->set_pane_drops_copy(c.drags_copy);
        // Starts empty for each case, so a drop that never reaches the hook fails the comparison.
        std::optional<PaneDrop> started;
        pane.hooks.start_drop = [&](MidColumnPanel&, PaneDrop drop) { started = std::move(drop); };
        drop_from_outside(pane, {a, b}, c.folder, c.keys);
        EXPECT_EQ(started, c.expected) << c.name;
        EXPECT_EQ(pane.pane_selection->status_text,
                  c.expected.move ? "Move in progress..." : "Copy in progress...")
            << c.name;
        EXPECT_TRUE(pane.pane_selection->is_active_pane("mid-right")) << c.name;
    }
}

}  // namespace
}  // namespace tovimar
