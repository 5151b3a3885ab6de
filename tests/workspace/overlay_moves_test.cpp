/*
 * Follows a drag of an overlay through begin, move and end. The offset of each overlay is stored
 * by name and outlives the drag, while only one move is active at a time; a move reports whether
 * anything needs redrawing.
 */
#include "workspace/overlay_moves.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(OverlayMoves, MoveStoresTheOffsetAndKeepsIt) {
    OverlayMoves moves;
    EXPECT_EQ(overlay_drag_offset(moves, "trash-overlay"), (OverlayOffset{0, 0}));
    begin_overlay_move(moves, "trash-overlay", 100, 50);
    // The offset is the pointer's way from the start: 130 - 100 = 30 and 70 - 50 = 20.
    EXPECT_TRUE(move_overlay(moves, 130, 70, true));
    EXPECT_EQ(overlay_drag_offset(moves, "trash-overlay"), (OverlayOffset{30, 20}));
    // The same pointer position asks for no redraw.
    EXPECT_FALSE(move_overlay(moves, 130, 70, true));
    EXPECT_TRUE(end_overlay_move(moves));
    EXPECT_FALSE(end_overlay_move(moves));
    // Reopened, it is where it was; a second move starts from there.
    EXPECT_EQ(overlay_drag_offset(moves, "trash-overlay"), (OverlayOffset{30, 20}));
    begin_overlay_move(moves, "trash-overlay", 200, 200);
    EXPECT_TRUE(move_overlay(moves, 210, 190, true));
    // Added to the stored offset: 30 + 10 = 40 and 20 - 10 = 10.
    EXPECT_EQ(overlay_drag_offset(moves, "trash-overlay"), (OverlayOffset{40, 10}));
    EXPECT_EQ(overlay_drag_offset(moves, "confirm-overlay"), (OverlayOffset{0, 0}));
}

TEST(OverlayMoves, MoveWithoutTheLeftButtonEndsIt) {
    OverlayMoves moves;
    begin_overlay_move(moves, "a", 10, 10);
    EXPECT_FALSE(move_overlay(moves, 50, 50, false));
    EXPECT_FALSE(moves.active);
    // Pressing the button again doesn't resume the drag; a new begin is needed.
    EXPECT_FALSE(move_overlay(moves, 60, 60, true));
    EXPECT_EQ(overlay_drag_offset(moves, "a"), (OverlayOffset{0, 0}));
}

}  // namespace
}  // namespace tovimar
