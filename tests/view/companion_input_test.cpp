/*
 * Drives clicks, pointer moves and the switch-on of the mascot through the CompanionTest fixture,
 * which starts it at home at (115, 499). Times are passed in as milliseconds after t0, so the
 * order of the calls and their times stand in for a clock. Clicks build a streak that raises the
 * annoyance step by step, and the ticks end it.
 */
#include "view/model/companion_input.h"

#include <gtest/gtest.h>

#include "view/companion_fixture.h"
#include "view/model/companion_messages.h"

namespace tovimar {
namespace {

using testing::CompanionTest;

TEST_F(CompanionTest, QuickClicksPlayGesturesThenHuffStompAndLeave) {
    std::string previous;
    int64_t ms = 0;
    // The clicks come 100 ms apart, well within the 2500 ms that end a streak. A frame runs before
    // each one, at the same time.
    auto click = [&] {
        ms += 100;
        companion_frame_step(c, at(ms));
        return companion_on_click(c, 1000, at(ms));
    };
    for (int i = 1; i <= 7; ++i) {
        click();
        ASSERT_TRUE(c.gesture);
        EXPECT_NE(c.gesture->name, previous) << "click " << i;
        previous = c.gesture->name;
        EXPECT_EQ(c.annoyance, 0);
        EXPECT_FALSE(c.bubble);
    }
    click();
    EXPECT_EQ(c.annoyance, 1);
    EXPECT_EQ(c.gesture->name, "huff");
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.bubble->message.text, "Hoo… easy.");
    const MonoTime said = c.bubble->shown_at;
    click();
    EXPECT_EQ(c.bubble->shown_at, said) << "said once per streak";
    // These are clicks 10 to 12, and by the twelfth the annoyance is 2. Clicks 13 to 15 leave the
    // spoken line alone, and the sixteenth drives the mascot away.
    click();
    click();
    click();
    EXPECT_EQ(c.annoyance, 2);
    EXPECT_EQ(c.gesture->name, "stomp");
    EXPECT_EQ(c.bubble->message.text, "Stop it!");
    const MonoTime stomped = c.bubble->shown_at;
    click();
    click();
    click();
    EXPECT_EQ(c.bubble->shown_at, stomped);

    const CompanionClickOutcome outcome = click();
    EXPECT_TRUE(outcome.left_in_huff);
    EXPECT_FALSE(c.shown);
    EXPECT_TRUE(c.left_in_huff);
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.bubble->message.text, "That's it. I'm out!");
    EXPECT_EQ(c.bubble->display_ms, 2400u);
    EXPECT_EQ(c.gesture->name, "stomp");
    ASSERT_TRUE(c.fly_off_at);
    EXPECT_EQ(c.fly_off_at->x, -80) << "the nearer edge of a 1000 px window";
    // The last click came at 1600 ms, so the flight starts at 2300. The pause leaves time for the
    // stomp before takeoff.
    companion_frame_step(c, at(ms + 699));
    EXPECT_FALSE(c.flight);
    companion_frame_step(c, at(ms + 700));
    ASSERT_TRUE(c.flight);
    EXPECT_TRUE(c.flight->fly_off);
    EXPECT_EQ(c.phase, CompanionPhase::FlyingOff);
    companion_on_click(c, 1000, at(ms + 750));
    EXPECT_EQ(c.click_streak, 16u) << "clicks while leaving are ignored";
}

TEST_F(CompanionTest, AStreakEndsAfter2500MsAndAnAnnoyedMascotSaysPhew) {
    for (int i = 1; i <= 8; ++i) companion_on_click(c, 1000, at(i * 100));
    EXPECT_EQ(c.annoyance, 1);
    // The limit runs from the last click at 800 ms: at 3299 the streak of eight still stands, at
    // 3300 it is over.
    companion_tick(c, {}, at(800 + 2499));
    EXPECT_EQ(c.click_streak, 8u);
    companion_tick(c, {}, at(800 + 2500));
    EXPECT_EQ(c.click_streak, 0u);
    EXPECT_EQ(c.annoyance, 0);
    EXPECT_EQ(c.gesture->name, "phew");
    companion_on_click(c, 1000, at(5000));
    EXPECT_EQ(c.click_streak, 1u);
}

TEST_F(CompanionTest, ThePupilsFollowAPointerNearTheHeadOnly) {
    // The head lies 17.98 px above the feet, so this pointer is level with it and 60 px to the
    // right. The return value tells whether the look changed, which is why losing it at 140 px
    // also returns true.
    EXPECT_TRUE(companion_look_at(c, {115 + 60, 499 - 17.98f}, at(10)));
    ASSERT_TRUE(c.look);
    EXPECT_FLOAT_EQ(c.look->x, 10);
    EXPECT_FLOAT_EQ(c.look->y, 0);
    EXPECT_FALSE(companion_look_at(c, {115 + 60, 499 - 17.98f}, at(20))) << "unchanged";
    EXPECT_TRUE(companion_look_at(c, {115 + 30, 499 - 17.98f}, at(30)));
    EXPECT_FLOAT_EQ(c.look->x, 5);
    EXPECT_TRUE(companion_look_at(c, {115, 499 - 17.98f + 30}, at(35)));
    EXPECT_FLOAT_EQ(c.look->x, 0);
    EXPECT_FLOAT_EQ(c.look->y, 4);
    EXPECT_TRUE(companion_look_at(c, {115 + 139, 499 - 17.98f}, at(38)));
    EXPECT_TRUE(c.look) << "139 px away still looks";
    EXPECT_TRUE(companion_look_at(c, {115 + 140, 499 - 17.98f}, at(40)));
    EXPECT_FALSE(c.look) << "exactly 140 px away looks no more";
}

TEST_F(CompanionTest, SwitchedOnAfterAHuffItGreetsWithTheTruce) {
    c = make_companion_state(false, true, true, false, t0, testing::kCompanionSeed);
    EXPECT_FALSE(c.shown);
    companion_turn_on(c, true);
    // The mascot has yet to fly in, so after this first frame the greeting is held in waiting and
    // not in a bubble.
    companion_frame_step(c, at(0));
    ASSERT_TRUE(c.waiting);
    EXPECT_EQ(c.waiting->text, "…Fine. Truce.");
    EXPECT_EQ(c.waiting->gesture, "bow");
}

}  // namespace
}  // namespace tovimar
