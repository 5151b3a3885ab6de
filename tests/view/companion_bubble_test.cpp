/*
 * Checks the geometry and texts of the mascot's speech bubble: where it is placed for a given foot
 * point and window size, how tall it is taken to be, what its badge says and how far its countdown
 * has run. The inputs are built by hand and times are passed in, so nothing here waits or needs a
 * widget.
 */
#include "view/model/companion_bubble.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

CompanionMessage notification() {
    CompanionMessage m;
    m.text = "Moved to trash";
    m.kind = ToastKind::Ok;
    return m;
}

// The bottom inset is measured up from the window's lower edge: the bubble ends 37 px above the
// feet at 500, which leaves 137 of 600.
TEST(CompanionBubble, NearTheLeftEdgeItStartsEightPxInWithThePointerAt12) {
    const BubblePlacement p = place_companion_bubble(notification(), {20, 500}, 800, 600);
    EXPECT_FALSE(p.right_anchored);
    EXPECT_FLOAT_EQ(p.side_inset, 8);
    EXPECT_FLOAT_EQ(p.pointer_inset, 12);
    EXPECT_FALSE(p.below);
    EXPECT_FLOAT_EQ(p.bottom_inset, 600 - (500 - 37));
}

TEST(CompanionBubble, NearTheRightEdgeItIsRightAnchored) {
    const BubblePlacement p = place_companion_bubble(notification(), {790, 500}, 800, 600);
    EXPECT_TRUE(p.right_anchored);
    EXPECT_FLOAT_EQ(p.side_inset, 8);
    EXPECT_FLOAT_EQ(p.pointer_inset, 12);
}

TEST(CompanionBubble, PointerFollowsTheMascotWithinItsClamp) {
    // Away from both edges the bubble moves along with the mascot, so the pointer keeps the same
    // inset at 100 and at 300.
    const std::pair<float, float> cases[] = {{300, 34}, {100, 34}};
    for (const auto& [x, pointer] : cases)
        EXPECT_FLOAT_EQ(place_companion_bubble(notification(), {x, 500}, 2000, 600).pointer_inset,
                        pointer);
}

TEST(CompanionBubble, OnTheTitleBarItOpensBelow) {
    // Above the mascot there would be 40 - 37 = 3 px, too little for a bubble 46 px high. It opens
    // 8 px below the feet instead.
    const BubblePlacement p = place_companion_bubble(notification(), {400, 40}, 800, 600);
    EXPECT_TRUE(p.below);
    EXPECT_FLOAT_EQ(p.top, 48);
}

TEST(CompanionBubble, EstimatedHeights) {
    // One message gathers parts: the detail adds 18 and the undo row 32. A short line is 34 high
    // even with both still set.
    CompanionMessage m = notification();
    EXPECT_FLOAT_EQ(bubble_estimated_height(m), 46);
    m.detail = "2 items";
    EXPECT_FLOAT_EQ(bubble_estimated_height(m), 64);
    m.undo_history_id = 4;
    EXPECT_FLOAT_EQ(bubble_estimated_height(m), 96);
    m.short_line = true;
    EXPECT_FLOAT_EQ(bubble_estimated_height(m), 34);
}

TEST(CompanionBubble, BadgeCountsTheQueueAndTheOverflow) {
    CompanionState c;
    c.bubble = CompanionBubble{notification(), MonoTime{}, {}, std::nullopt, 5000};
    EXPECT_EQ(companion_badge_text(c), "");
    c.queue.resize(2);
    EXPECT_EQ(companion_badge_text(c), "+2");
    // The number adds the queue and the overflow, 2 + 1, and the overflow brings in the words "in
    // Activity".
    c.overflow_count = 1;
    EXPECT_EQ(companion_badge_text(c), "+3 in Activity");
    c.bubble->message.short_line = true;
    EXPECT_EQ(companion_badge_text(c), "") << "a short line has no badge";
}

TEST(CompanionBubble, CountdownShrinksOverTheDisplayTimeOnlyForNotifications) {
    const MonoTime t{std::chrono::seconds(3)};
    CompanionBubble b{notification(), t, {}, std::nullopt, 8000};
    // Two of eight seconds leave 0.75, and past the end the fraction stops at 0. A short line has
    // no countdown even though its display time is finite.
    EXPECT_FLOAT_EQ(*companion_countdown_fraction(b, t), 1);
    EXPECT_FLOAT_EQ(*companion_countdown_fraction(b, t + std::chrono::seconds(2)), 0.75f);
    EXPECT_FLOAT_EQ(*companion_countdown_fraction(b, t + std::chrono::seconds(9)), 0);
    b.display_ms = kUntilDismissed;
    EXPECT_FALSE(companion_countdown_fraction(b, t));
    b.display_ms = 1400;
    b.message.short_line = true;
    EXPECT_FALSE(companion_countdown_fraction(b, t));
}

TEST(CompanionBubble, SpriteBoxSitsOnTheFeet) {
    const CompanionPoint origin = companion_sprite_origin({100, 50});
    EXPECT_FLOAT_EQ(origin.x, 77);
    EXPECT_FLOAT_EQ(origin.y, 50 - 28.333f);
}

}  // namespace
}  // namespace tovimar
