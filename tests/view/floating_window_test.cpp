/*
 * Checks the pointer geometry of a floating window: which edge or corner a point grabs, and how a
 * drag then resizes or moves the window. A drag runs in the order begin, update, end, and an
 * update after the end returns false.
 */
#include "view/model/floating_window.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(FloatingWindow, HitTestFindsEdgesAndCornersWithinSixPixels) {
    // The window is 400 by 300 and the 6 px band is inclusive: (6, 6) is a corner, while (7, 7)
    // and (393, 293), 7 px from their nearest edges, hit nothing. Where two bands meet, the corner
    // wins over either edge.
    const struct Case {
        float x, y;
        FloatEdge edge;
    } cases[] = {
        {6, 6, FloatEdge::top_left},      {394, 0, FloatEdge::top_right},
        {200, 3, FloatEdge::top},         {0, 296, FloatEdge::bottom_left},
        {400, 300, FloatEdge::bottom_right}, {200, 294, FloatEdge::bottom},
        {2, 150, FloatEdge::left},        {395, 150, FloatEdge::right},
        {7, 7, FloatEdge::none},          {393, 293, FloatEdge::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(float_edge_hit_test(c.x, c.y, 400, 300), c.edge) << c.x << "," << c.y;
    }
}

TEST(FloatingWindow, ResizesClampToTheMinimumAndKeepTheOppositeEdge) {
    const struct Case {
        FloatEdge edge;
        FloatPoint to;
        FloatGeom result;
    } cases[] = {
        {FloatEdge::left, {900, 0}, {580, 100, 420, 500}},      // right edge stays at 1000
        {FloatEdge::right, {-900, 0}, {100, 100, 420, 500}},
        {FloatEdge::top, {0, 300}, {100, 280, 900, 320}},       // bottom stays at 600
        {FloatEdge::bottom_right, {50, 60}, {100, 100, 950, 560}},
        {FloatEdge::top_left, {-500, -500}, {0, 0, 1400, 1000}},  // x, y never below 0
    };
    for (const auto& c : cases) {
        FloatingWindowState window = new_floating_window("w", {100, 100, 900, 500});
        // Starting at (0, 0) makes c.to the drag distance. For the left edge, 900 px would leave
        // no width, so the width stops at 420 and x becomes 1000 - 420 = 580.
        float_begin_drag(window, c.edge, {0, 0});
        EXPECT_TRUE(float_drag_update(window, c.to));
        EXPECT_EQ(window.geometry, c.result) << static_cast<int>(c.edge);
        float_end_drag(window);
        EXPECT_FALSE(window.dragging());
        EXPECT_FALSE(float_drag_update(window, {0, 0}));
    }
}

TEST(FloatingWindow, MovesByTheGrabOffsetAndStopsAtTheTopLeft) {
    FloatingWindowState window = new_floating_window("w", {100, 100, 900, 500});
    // The grab is (50, 10) inside the window, so the pointer at (250, 310) puts the corner at
    // (200, 300). At (10, 5) it would be (-40, -5), which is clamped to (0, 0) with the size
    // unchanged.
    float_begin_move(window, {150, 110});
    float_drag_update(window, {250, 310});
    EXPECT_EQ(window.geometry, (FloatGeom{200, 300, 900, 500}));
    float_drag_update(window, {10, 5});
    EXPECT_EQ(window.geometry, (FloatGeom{0, 0, 900, 500}));
}

}  // namespace
}  // namespace tovimar
