#include "pane/pane_drop.h"

#include <gtest/gtest.h>

#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

TEST(DropFromOutside, CopiesOrMovesLikeADropBetweenPanes) {
    testing::TempDataDir data;
    struct Case {
        const char* name;
        bool drags_copy;
        bool ctrl;
        std::string folder;
        PaneDrop expected;
    };
    const std::vector<PaneItemRef> items{{"/a b/c%", false}, {"/x/y", false}};
    const Case cases[] = {
        {"the setting copies", true, false, "", {items, "/", false}},
        {"the setting moves", false, false, "", {items, "/", true}},
        {"Ctrl forces a copy", false, true, "", {items, "/", false}},
        {"onto a folder row", false, false, "/photos", {items, "/photos", true}},
    };
    for (const Case& c : cases) {
        MidColumnPanel pane =
            new_mid_column_panel("mid-right", std::make_shared<PaneSelection>(), {}, {"/"});
        pane.app.drag_copies_between_panes = c.drags_copy;
        std::optional<PaneDrop> started;
        pane.hooks.start_drop = [&](MidColumnPanel&, PaneDrop drop) { started = std::move(drop); };
        drop_from_outside(pane, {"/a b/c%", "/x/y"}, c.folder, c.ctrl);
        EXPECT_EQ(started, c.expected) << c.name;
        EXPECT_EQ(pane.pane_selection->status_text,
                  c.expected.move ? "Move in progress..." : "Copy in progress...")
            << c.name;
        EXPECT_TRUE(pane.pane_selection->is_active_pane("mid-right")) << c.name;
    }
}

}  // namespace
}  // namespace tovimar
