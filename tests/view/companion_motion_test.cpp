/*
 * Checks how the mascot moves: the length and arc of a flight, entering, visiting a pane,
 * returning, jumping under reduced motion, sleeping and leaving. A notification or a switch call
 * sets the movement going, and companion_frame_step carries it on at the times the test passes in.
 * Speech is tied to this, since a message aimed at a pane waits until the mascot has arrived. The
 * perches come from the anchors recorded by the fixture.
 */
#include "view/model/companion_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view/companion_fixture.h"
#include "view/model/companion_input.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_pose.h"

namespace tovimar {
namespace {

using testing::CompanionTest;
using testing::note;

TEST(CompanionFlight, DurationIsClampedFromThreeQuartersOfTheDistance) {
    // The cases fit 420 + 0.75 * distance, held between 500 and 1150: 200 px gives 570, while 980
    // px would give 1155 and is cut.
    const std::pair<float, float> cases[] = {{0, 500}, {50, 500}, {200, 570}, {600, 870},
                                             {980, 1150}, {3000, 1150}};
    for (const auto& [d, ms] : cases) EXPECT_FLOAT_EQ(companion_flight_ms(d), ms) << d;
}

TEST(CompanionFlight, ArcControlPointsRiseAboveTheHigherEndButNotAbove36) {
    CompanionState c;
    c.random_state = testing::kCompanionSeed;
    // The arc draws one random number. Its upper 24 bits divided by 2^24 give a fraction below 1,
    // so the factor lies between 0.8 and 1.2, here about 0.995. The lift is then about 62.3, which
    // puts the control points near y 237.7 and 247.1.
    const float factor = 0.8f + 0.4f * static_cast<float>(0x7c948247u >> 8) / 16777216.0f;
    const auto [c1, c2] = companion_arc_points(c, {100, 400}, {300, 300});
    const float lift = std::clamp(0.28f * std::hypot(200.0f, 100.0f), 24.0f, 120.0f) * factor;
    EXPECT_FLOAT_EQ(c1.x, 150);
    EXPECT_FLOAT_EQ(c1.y, 300 - lift);
    EXPECT_FLOAT_EQ(c2.x, 250);
    EXPECT_FLOAT_EQ(c2.y, 300 - 0.85f * lift);

    // Even the smallest factor would lift these points past the top of the window from y 50, so
    // both stop at 36 whatever the draw.
    const auto [high1, high2] = companion_arc_points(c, {0, 50}, {400, 60});
    EXPECT_FLOAT_EQ(high1.y, 36);
    EXPECT_FLOAT_EQ(high2.y, 36);
}

TEST_F(CompanionTest, SwitchedOnItEntersFromTheUpperRightAndGreetsOnLanding) {
    c = make_companion_state(false, false, true, false, t0, testing::kCompanionSeed);
    companion_turn_on(c, false);
    companion_frame_step(c, at(0));
    ASSERT_TRUE(c.flight);
    EXPECT_EQ(c.flight->from, (CompanionPoint{115 + 900, 499 - 140}));
    EXPECT_EQ(c.phase, CompanionPhase::Flying);
    EXPECT_EQ(c.gesture->name, "takeoff");
    // The duration is copied while the flight is there. One frame past its end the mascot has
    // landed but is silent, and by 160 ms after it the 120 ms pause is over.
    const float ms = c.flight->duration_ms;
    frames(16, static_cast<int64_t>(ms) + 16);
    EXPECT_EQ(c.phase, CompanionPhase::Home);
    EXPECT_EQ(c.position, (CompanionPoint{115, 499}));
    EXPECT_FALSE(c.bubble) << "the line follows 120 ms after landing";
    frames(static_cast<int64_t>(ms) + 32, static_cast<int64_t>(ms) + 160);
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.bubble->message.text, "Hoo! I'll keep you posted.");
    EXPECT_EQ(c.bubble->display_ms, 2200u);
}

TEST_F(CompanionTest, ASuccessFliesToTheActivePaneCheersAndSpeaks120MsAfterLanding) {
    companion_notify(c, note(ToastKind::Ok, "Copied"), false, at(0));
    ASSERT_TRUE(c.flight);
    EXPECT_EQ(c.gesture->name, "takeoff");
    EXPECT_GE(c.flight->duration_ms, 500);
    EXPECT_LE(c.flight->duration_ms, 1150);
    // Rounding up keeps the last frame from falling just short of the landing.
    const auto landing = static_cast<int64_t>(std::ceil(c.flight->duration_ms));
    frames(0, landing);
    EXPECT_EQ(c.phase, CompanionPhase::Perched);
    EXPECT_EQ(c.position, (CompanionPoint{400, 79}));
    EXPECT_EQ(c.gesture->name, "cheer");
    EXPECT_FALSE(c.bubble);
    companion_frame_step(c, at(landing + 121));
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.bubble->message.text, "Copied");

    companion_dismiss_bubble(c, at(landing + 200));
    // The way home starts at landing + 800 and takes at least 500 ms, so at landing + 820 the
    // mascot is still in the air.
    frames(landing + 200, landing + 820);
    EXPECT_EQ(c.phase, CompanionPhase::Flying) << "home 600 ms after the dismissal";
    EXPECT_EQ(c.perch, PerchTarget::home());
}

TEST_F(CompanionTest, WithoutFlyingToTargetsItSpeaksAtHome) {
    c.fly_to_target = false;
    companion_notify(c, note(ToastKind::Ok, "Copied"), false, at(0));
    EXPECT_FALSE(c.flight);
    EXPECT_TRUE(c.bubble);
}

TEST_F(CompanionTest, APanePathBar37PxWideIsNoPerch) {
    // The message is not lost with its perch: the mascot stays at home and says it there at once.
    companion_notify(c, note(ToastKind::Ok, "Copied", "thin"), false, at(0));
    EXPECT_FALSE(c.flight);
    ASSERT_TRUE(c.bubble);
    EXPECT_EQ(c.perch, PerchTarget::home());
}

TEST_F(CompanionTest, ALostPerchPutsTheBubbleBackInFrontAndFliesHome) {
    companion_notify(c, note(ToastKind::Ok, "first"), false, at(0));
    // The longest flight, 1150 ms, plus the 120 ms pause ends before 1300, so the bubble is up
    // whatever the arc.
    frames(0, 1300);
    ASSERT_TRUE(c.bubble);
    companion_notify(c, note(ToastKind::Warn, "second"), false, at(1300));
    ASSERT_EQ(c.queue.size(), 1u);
    // The bounds of pane-wide stay recorded; dropping it from the live anchors is what ends the
    // perch. The interrupted message goes ahead of "second", which keeps the order of arrival.
    replace_live_anchors({"home"});
    companion_frame_step(c, at(1316));
    EXPECT_FALSE(c.bubble);
    ASSERT_EQ(c.queue.size(), 2u);
    EXPECT_EQ(c.queue.front().text, "first");
    EXPECT_EQ(c.perch, PerchTarget::home());
    EXPECT_EQ(c.phase, CompanionPhase::Flying);
}

TEST_F(CompanionTest, ReducedMotionJumpsWithAFadeOutAndInInsteadOfFlying) {
    c.reduced_motion = true;
    companion_notify(c, note(ToastKind::Ok, "Copied"), false, at(0));
    companion_frame_step(c, at(0));
    ASSERT_TRUE(c.jump);
    EXPECT_EQ(companion_pose(c, at(0)).opacity, 0);
    // A stage ends on the first frame past its length: the fade out lasts through 120 ms and the
    // fade in, begun at 121, through 130 more. The position changes between the two, while the
    // mascot is invisible.
    companion_frame_step(c, at(120));
    EXPECT_EQ(c.jump->stage, JumpStage::FadeOut);
    companion_frame_step(c, at(121));
    EXPECT_EQ(c.jump->stage, JumpStage::FadeIn);
    EXPECT_EQ(c.position, (CompanionPoint{400, 79}));
    EXPECT_EQ(companion_pose(c, at(122)).opacity, 1);
    companion_frame_step(c, at(251));
    EXPECT_TRUE(c.jump);
    companion_frame_step(c, at(252));
    EXPECT_FALSE(c.jump);
    EXPECT_EQ(c.phase, CompanionPhase::Perched);
    ASSERT_TRUE(c.bubble) << "no delay after a jump";
}

TEST_F(CompanionTest, ReducedMotionPlaysOnlyCalmGesturesAndNeverSleeps) {
    c.reduced_motion = true;
    const std::pair<const char*, const char*> cases[] = {
        {"dance", "wink"}, {"hop", "wink"}, {"nod", "nod"}, {"tilt", "tilt"}, {"look", "look"}};
    for (const auto& [asked, played] : cases) {
        companion_play_gesture(c, asked, at(0));
        EXPECT_EQ(c.gesture->name, played);
    }
    // By 200 seconds a mascot with full motion would have fallen asleep.
    companion_tick(c, {}, at(200000));
    EXPECT_FALSE(c.asleep);
}

TEST_F(CompanionTest, ItSleepsAfter180SecondsAloneAndANotificationWakesIt) {
    // Exactly 180 seconds is not yet enough; the limit has to be passed.
    companion_tick(c, {}, at(180000));
    EXPECT_FALSE(c.asleep);
    companion_tick(c, {}, at(180001));
    EXPECT_TRUE(c.asleep);
    EXPECT_EQ(companion_pose(c, at(180001)).left_lid, 1);
    companion_notify(c, note(ToastKind::Warn, "hey"), false, at(190000));
    EXPECT_FALSE(c.asleep);
}

TEST_F(CompanionTest, SwitchedOffItLeavesTowardsTheNearerSideWithItsMessages) {
    companion_notify(c, note(ToastKind::Warn, "a"), false, at(0));
    for (int i = 0; i < 3; ++i) companion_notify(c, note(ToastKind::Warn, "q"), false, at(1));
    // The four are the shown warning and the three queued ones, handed back so that they can be
    // reported elsewhere. Unlike the departure in a huff, this flight starts at once.
    const std::vector<CompanionMessage> taken = companion_turn_off(c, 1000, at(2));
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_FALSE(c.shown);
    EXPECT_EQ(c.phase, CompanionPhase::FlyingOff);
    ASSERT_TRUE(c.flight);
    EXPECT_EQ(c.flight->to.x, -80) << "the mascot sits in the left half";
    frames(2, 900);
    EXPECT_EQ(c.phase, CompanionPhase::Hidden);
    // A hidden mascot has no position at all, so code that reads it has to check first.
    EXPECT_FALSE(c.position);
}

}  // namespace
}  // namespace tovimar
