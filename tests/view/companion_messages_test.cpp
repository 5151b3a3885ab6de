/*
 * Checks the random source of the mascot and the life of its messages: shown, queued, counted as
 * overflow, timed out, dismissed or taken away. Most messages here are warnings, which the note
 * helper aims at home; the mascot already sits there, so the bubble appears at once without a
 * flight. Ticks receive their time as an argument, and visible time excludes hovering.
 */
#include "view/model/companion_messages.h"

#include <gtest/gtest.h>

#include "view/companion_fixture.h"
#include "view/model/companion_random.h"

namespace tovimar {
namespace {

using testing::CompanionTest;
using testing::note;

// The generator writes its state back through the reference, so both the outputs and the final
// state are fixed by the seed. The arc test in companion_motion_test.cpp computes with the first
// of these values.
TEST(CompanionRandom, XorshiftStarSequenceOfAKnownSeed) {
    uint64_t state = testing::kCompanionSeed;
    EXPECT_EQ(companion_next_random(state), 0x7c948247u);
    EXPECT_EQ(companion_next_random(state), 0xd5705692u);
    EXPECT_EQ(companion_next_random(state), 0x88b71e3bu);
    EXPECT_EQ(companion_next_random(state), 0x5e5d8a88u);
    EXPECT_EQ(state, 0xa9d6c08a3025649eULL);
}

TEST(CompanionRandom, PickRandomOtherNeverRepeatsThePreviousPick) {
    constexpr std::string_view names[] = {"hop", "ruffle", "tilt", "wink"};
    uint64_t state = 7;
    std::string_view previous = "hop";
    for (int i = 0; i < 200; ++i) {
        const std::string_view pick = pick_random_other(names, previous, companion_next_random(state));
        EXPECT_NE(pick, previous);
        previous = pick;
    }
    // With a single name there is no other to pick, so the previous one is returned again.
    constexpr std::string_view one[] = {"tilt"};
    EXPECT_EQ(pick_random_other(one, "tilt", 5), "tilt");
}

TEST_F(CompanionTest, StartsAtHomeOnTheFirstFrameWithItsAnchor) {
    EXPECT_EQ(c.phase, CompanionPhase::Home);
    // The anchor spans 100 to 130 with its top at 500: the perch is its middle, 115, and 1 px
    // above it.
    EXPECT_EQ(c.position, (CompanionPoint{115, 499}));
}

TEST_F(CompanionTest, FourQuickNotificationsShowOneQueueThreeAndCountTheFifth) {
    // The first is shown, the next three fill the queue and the fifth is merely counted; its text
    // is not kept in the queue.
    for (int i = 1; i <= 5; ++i)
        companion_notify(c, note(ToastKind::Warn, "n" + std::to_string(i)), false, at(i));
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.bubble->message.text, "n1");
    EXPECT_EQ(c.queue.size(), 3u);
    EXPECT_EQ(c.overflow_count, 1u);

    companion_dismiss_bubble(c, at(10));
    EXPECT_EQ(c.bubble->message.text, "n2");
    EXPECT_EQ(c.queue.size(), 2u);
    EXPECT_EQ(c.overflow_count, 1u);
    companion_dismiss_bubble(c, at(11));
    companion_dismiss_bubble(c, at(12));
    EXPECT_EQ(c.bubble->message.text, "n4");
    EXPECT_EQ(c.overflow_count, 1u);
    // The overflow count outlives the queued messages and goes back to zero when the last bubble
    // closes with nothing behind it.
    companion_dismiss_bubble(c, at(13));
    EXPECT_FALSE(c.bubble);
    EXPECT_EQ(c.overflow_count, 0u);
}

TEST_F(CompanionTest, WithTheActivityPopoverOpenOnlyANodShows) {
    companion_notify(c, note(ToastKind::Ok, "done"), true, at(5));
    EXPECT_FALSE(c.bubble);
    EXPECT_TRUE(c.queue.empty());
    ASSERT_TRUE(c.gesture);
    EXPECT_EQ(c.gesture->name, "nod");
}

TEST_F(CompanionTest, AWarningGoesAfterEightSecondsOfVisibleTimeAndHoverStopsTheClock) {
    companion_notify(c, note(ToastKind::Warn, "careful"), false, at(0));
    companion_tick(c, {}, at(7999));
    EXPECT_TRUE(c.bubble);
    companion_tick(c, {}, at(8001));
    EXPECT_FALSE(c.bubble);

    companion_notify(c, note(ToastKind::Warn, "again"), false, at(10000));
    // One second was used up before the hover and seven remain when it ends at 31000, so the
    // bubble goes at 38000.
    companion_hover_bubble(c, true, at(11000));
    companion_tick(c, {}, at(30000));
    EXPECT_TRUE(c.bubble) << "hovered: the clock stands";
    companion_hover_bubble(c, false, at(31000));
    EXPECT_NEAR(bubble_visible_ms(*c.bubble, at(31000)), 1000, 0.5);
    companion_tick(c, {}, at(37999));
    EXPECT_TRUE(c.bubble);
    companion_tick(c, {}, at(38001));
    EXPECT_FALSE(c.bubble);
}

TEST_F(CompanionTest, AnErrorStaysUntilDismissed) {
    companion_notify(c, note(ToastKind::Err, "failed"), false, at(0));
    companion_tick(c, {}, at(600000));
    ASSERT_TRUE(c.bubble);
    // The concern lasts as long as the error is up and is lifted by its dismissal, not by time.
    EXPECT_TRUE(c.concern);
    companion_dismiss_bubble(c, at(600001));
    EXPECT_FALSE(c.concern);
}

TEST_F(CompanionTest, TheTaskWakesEvery500MsAndEvery50OnlyForACountingDownBar) {
    EXPECT_EQ(companion_tick_period_ms(c, true), 500);
    companion_notify(c, note(ToastKind::Warn, "careful"), false, at(0));
    // The bar needs the fast period to shrink smoothly. With false passed, even a counting bar
    // gets the slow one.
    EXPECT_EQ(companion_tick_period_ms(c, true), 50);
    EXPECT_EQ(companion_tick_period_ms(c, false), 500);
    companion_dismiss_bubble(c, at(1));
    companion_say_short(c, "Hoo… easy.", at(2));
    EXPECT_EQ(companion_tick_period_ms(c, true), 500) << "a short line has no bar";
    companion_notify(c, note(ToastKind::Err, "failed"), false, at(3));
    EXPECT_EQ(companion_tick_period_ms(c, true), 500) << "an error never counts down";
}

TEST_F(CompanionTest, TakingMessagesEmptiesEverythingButDropsAShortLine) {
    companion_notify(c, note(ToastKind::Warn, "a"), false, at(0));
    companion_notify(c, note(ToastKind::Warn, "b"), false, at(1));
    // The shown message comes first, followed by the queue, so the order of arrival is kept.
    const std::vector<CompanionMessage> taken = companion_take_messages(c);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].text, "a");
    EXPECT_EQ(taken[1].text, "b");
    EXPECT_FALSE(c.bubble);
    EXPECT_TRUE(c.queue.empty());
    companion_say_short(c, "hoo", at(2));
    EXPECT_TRUE(companion_take_messages(c).empty());
}

}  // namespace
}  // namespace tovimar
