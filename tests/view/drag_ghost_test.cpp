/*
 * Checks what is shown beside the pointer during a file drag: the dragged items, whether a drop is
 * possible, and the caption naming the destination. A PaneSelection is taken through press and
 * move, the drop target is set by hand, and file_drag_ghost combines it with a GhostPanes lookup
 * that tells which folder a pane shows. wrap_ghost_chips is tested separately and lays out chip
 * widths in lines.
 */
#include "view/model/drag_ghost.h"

#include <gtest/gtest.h>

#include <map>

namespace tovimar {
namespace {

// A drag from "mid-left" (showing /src) that has started moving, with copy as given.
PaneSelection moving_drag(bool copy, std::vector<std::string> paths = {"/src/a.txt"}) {
    PaneSelection model;
    std::vector<PaneItemRef> items;
    for (const std::string& p : paths) items.push_back({p, false});
    // The press has to come before the move. From (10, 10) to (40, 50) is 50 px, well beyond a
    // click, so the drag counts as started.
    model.begin_drag_press(std::move(items), "mid-left", {10, 10});
    model.drag_pointer_move(40, 50, {});
    model.drag_copy = copy;
    return model;
}

GhostPanes panes(std::map<std::string, std::string> folders) {
    GhostPanes p;
    // The lambda keeps its own copy of the map, because it is called after this function's
    // argument is gone. An unknown id gives nullopt, which makes the ghost fall back to the slot
    // folders below.
    p.folder_of = [folders](std::string_view id) -> std::optional<std::string> {
        const auto it = folders.find(std::string(id));
        if (it == folders.end()) return std::nullopt;
        return it->second;
    };
    p.left_slot_folder = "/left-slot";
    p.right_slot_folder = "/right-slot";
    return p;
}

TEST(DragGhostModel, BadgeAndCaptionFollowTheTarget) {
    struct Case {
        const char* name;
        bool copy;
        DropTarget target;
        std::map<std::string, std::string> folders;
        bool drop_possible;
        std::optional<std::string> caption;
    };
    const std::map<std::string, std::string> two{{"mid-left", "/src"}, {"mid-right", "/dst"}};
    // A missing caption does not always mean that no drop is possible: the same folder in another
    // pane accepts the drop without one. Folders are compared and shown without a trailing slash,
    // so /src/ equals /src, while the root keeps its only slash. Dropping on a dragged item or
    // below it is refused.
    const Case cases[] = {
        {"over its own pane", false, DropOnPane{"mid-left"}, two, false, std::nullopt},
        {"other pane, same folder", false, DropOnPane{"mid-right"},
         {{"mid-left", "/src"}, {"mid-right", "/src/"}}, true, std::nullopt},
        {"other pane, copy", true, DropOnPane{"mid-right"}, two, true, "copy to '/dst'"},
        {"folder row, copy", true, DropOnFolder{"/data/photos", "mid-right"}, two, true,
         "copy to '/data/photos'"},
        {"folder row, move", false, DropOnFolder{"/data/photos/", "mid-right"}, two, true,
         "move to '/data/photos'"},
        {"the root", true, DropOnFolder{"/", "mid-right"}, two, true, "copy to '/'"},
        {"case is kept", false, DropOnPane{"mid-right"}, {{"mid-right", "/SRC"}}, true,
         "move to '/SRC'"},
        {"unknown right id: the right slot", false, DropOnPane{"pane-9"}, two, true,
         "move to '/right-slot'"},
        {"a dragged item's own row", false, DropOnFolder{"/src/a.txt", "mid-left"}, two, false,
         std::nullopt},
        {"inside a dragged folder", false, DropOnFolder{"/src/a.txt/in", "mid-left"}, two, false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        PaneSelection model = moving_drag(c.copy);
        model.drop_target = c.target;
        const std::optional<DragGhost> ghost = file_drag_ghost(model, panes(c.folders));
        // ASSERT stops the test when there is no ghost, since the lines below dereference it.
        ASSERT_TRUE(ghost) << c.name;
        EXPECT_EQ(ghost->drop_possible, c.drop_possible) << c.name;
        EXPECT_EQ(ghost->copy, c.copy) << c.name;
        EXPECT_EQ(ghost->caption, c.caption) << c.name;
        EXPECT_EQ(ghost->pointer, (DragPoint{40, 50})) << c.name;
        EXPECT_EQ(ghost->items, (std::vector<GhostItem>{{"a.txt", "/src/a.txt", false}})) << c.name;
    }
}

TEST(DragGhostModel, TheLeftSlotAnswersForAnUnknownLeftPane) {
    PaneSelection model = moving_drag(false);
    // The source must be another pane; with mid-left as the source this would be a drop over its
    // own pane and have no caption.
    model.drag_source_pane = "pane-3";
    model.drop_target = DropOnPane{"mid-left"};
    EXPECT_EQ(file_drag_ghost(model, panes({}))->caption, "move to '/left-slot'");
}

TEST(DragGhostModel, OnlyAMovingDragHasAGhost) {
    PaneSelection idle;
    EXPECT_FALSE(file_drag_ghost(idle, panes({})));
    PaneSelection pressed;
    pressed.begin_drag_press({{"/src/a.txt", false}}, "mid-left", {10, 10});
    pressed.drag_pointer_move(14, 13, {});  // 5 px: still a click
    EXPECT_FALSE(file_drag_ghost(pressed, panes({})));
    // Distance is measured from the press at (10, 10), not from the last move: this point is 6 px
    // away and starts the drag, where 5 px did not.
    pressed.drag_pointer_move(16, 10, {});
    EXPECT_TRUE(file_drag_ghost(pressed, panes({})));
}

TEST(DragGhostModel, TwentyChipsWrapWithinTheRow) {
    const std::vector<float> widths(20, 90.0f);
    // Three chips take 3 * 90 + 2 * 4 = 278 of 280 px and a fourth would not fit, so twenty need
    // seven lines. Each line is 32 + 4 = 36 px high, and the last has no gap under it: 7 * 36 - 4
    // = 248.
    const std::vector<ChipSpot> spots = wrap_ghost_chips(widths, 32.0f, 280.0f, 4.0f);
    ASSERT_EQ(spots.size(), 20u);
    float bottom = 0.0f;
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_LE(spots[i].x + widths[i], 280.0f) << i;
        bottom = std::max(bottom, spots[i].y + 32.0f);
    }
    EXPECT_EQ(spots[3], (ChipSpot{0.0f, 36.0f}));  // three 90 px chips fill a line
    EXPECT_EQ(bottom, 7 * 36.0f - 4.0f);
    // A chip wider than the row stands alone on its line.
    EXPECT_EQ(wrap_ghost_chips({300.0f, 10.0f}, 32.0f, 280.0f, 4.0f),
              (std::vector<ChipSpot>{{0.0f, 0.0f}, {0.0f, 36.0f}}));
}

}  // namespace
}  // namespace tovimar
