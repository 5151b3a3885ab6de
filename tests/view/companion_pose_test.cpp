/*
 * Checks how a companion's state and the clock turn into a pose, and how that pose turns into an
 * affine matrix for a drawn piece. Some tests set up a CompanionState and ask companion_pose for a
 * given time; others let gesture_pose write a named gesture, at a progress from 0 to 1, into a
 * fresh pose. The matrix tests feed a pose to piece_transform and compare mapped points or whole
 * matrices. Times are passed in as values, so no test waits on a real clock.
 */
#include "view/model/companion_pose.h"

#include <gtest/gtest.h>

#include "view/model/companion_bubble.h"

namespace tovimar {
namespace {

constexpr double kEps = 1e-6;

void expect_affine_near(const Affine& a, const Affine& b) {
    EXPECT_NEAR(a.a, b.a, kEps);
    EXPECT_NEAR(a.b, b.b, kEps);
    EXPECT_NEAR(a.c, b.c, kEps);
    EXPECT_NEAR(a.d, b.d, kEps);
    EXPECT_NEAR(a.e, b.e, kEps);
    EXPECT_NEAR(a.f, b.f, kEps);
}

TEST(CompanionPose, KeyframesHoldAtTheEndsAndInterpolateBetween) {
    const Keyframe frames[] = {{0.2f, 1}, {0.6f, 3}};
    EXPECT_FLOAT_EQ(keyframe_value(frames, 0), 1);
    // Between two keyframes the value is linear: 0.4 lies halfway from 0.2 to 0.6, so it gives
    // halfway from 1 to 3, which is 2.
    EXPECT_FLOAT_EQ(keyframe_value(frames, 0.4f), 2);
    EXPECT_FLOAT_EQ(keyframe_value(frames, 1), 3);
    // Two frames at the same time form a step. Exactly at 0.5 the earlier value still holds, and
    // the zero-length span must not be divided by.
    const Keyframe step[] = {{0.5f, 0}, {0.5f, 1}};
    EXPECT_FLOAT_EQ(keyframe_value(step, 0.5f), 0);
}

TEST(CompanionPose, ABlinkClosesAndReopensWithin150Ms) {
    CompanionState c;
    c.shown = true;
    c.phase = CompanionPhase::Home;
    const MonoTime t{std::chrono::seconds(5)};
    // A blink is stored by its end, so its progress is measured back from there: 150 ms before the
    // end the lid is open (0), 75 ms before it is shut (1), and at the end it is open again.
    c.blink_end = t + std::chrono::milliseconds(150);
    EXPECT_FLOAT_EQ(companion_pose(c, t).left_lid, 0);
    EXPECT_FLOAT_EQ(companion_pose(c, t + std::chrono::milliseconds(75)).left_lid, 1);
    EXPECT_FLOAT_EQ(companion_pose(c, t + std::chrono::milliseconds(150)).right_lid, 0);
    // The half-closed concerned lid replaces the blink at the very instant where the lid would
    // otherwise be fully shut.
    c.concern = true;
    EXPECT_FLOAT_EQ(companion_pose(c, t + std::chrono::milliseconds(75)).left_lid, 0.42f)
        << "no blink while concerned";
}

TEST(CompanionPose, CheerHopsThenRufflesWithFlappingWings) {
    CompanionPose cheer;
    gesture_pose(cheer, "cheer", 0.3f);
    CompanionPose hop;
    // Cheer progress 0.3 is hop progress 950 * 0.3 / 500 = 0.57, because the hop fills only the
    // first part of the cheer.
    gesture_pose(hop, "hop", 950 * 0.3f / 500);
    EXPECT_FLOAT_EQ(cheer.body_y, hop.body_y);
    EXPECT_FLOAT_EQ(cheer.wing_spread, 1);

    CompanionPose late;
    gesture_pose(late, "cheer", 0.8f);
    CompanionPose ruffle;
    // The hop's share ends near 500 / 950 = 0.526 and the ruffle fills the remaining 0.474, so 0.8
    // maps to about 0.578 of a ruffle.
    gesture_pose(ruffle, "ruffle", (0.8f - 0.526f) / 0.474f);
    EXPECT_FLOAT_EQ(late.body_rotation, ruffle.body_rotation);
    EXPECT_FLOAT_EQ(late.body_scale_y, ruffle.body_scale_y);
    EXPECT_FLOAT_EQ(late.body_y, 0);
}

TEST(CompanionPose, WingsFoldWithin70PercentOfTheLanding) {
    // Spread falls in a straight line from 1 to 0 over the first 0.7, so 0.35 gives 0.5; past 0.7
    // it stays at 0 instead of going negative.
    const std::pair<float, float> spread[] = {{0, 1}, {0.35f, 0.5f}, {0.7f, 0}, {1, 0}};
    for (const auto& [t, s] : spread) {
        CompanionPose p;
        gesture_pose(p, "land", t);
        EXPECT_NEAR(p.wing_spread, s, 1e-6) << t;
    }
}

TEST(CompanionPose, FlightSpreadsTheWingsWithin120Ms) {
    CompanionState c;
    c.shown = true;
    c.phase = CompanionPhase::Flying;
    const MonoTime t{std::chrono::seconds(5)};
    c.flight = CompanionFlight{t, {}, {}, {}, {100, 100}, 800, 240, false, false};
    // 60 ms is half of the 120 ms opening time, hence 0.5; by 240 ms the spread is held at 1.
    EXPECT_NEAR(companion_pose(c, t + std::chrono::milliseconds(60)).wing_spread, 0.5f, 1e-6);
    const CompanionPose later = companion_pose(c, t + std::chrono::milliseconds(240));
    EXPECT_FLOAT_EQ(later.wing_spread, 1);
    EXPECT_NEAR(later.left_wing, 38, 1e-3) << "one flap per period";
}

TEST(CompanionPose, DecompositionAboutTheBoxCentreMatchesReferenceMatrices) {
    // A quarter turn about the centre: no translation of the centre.
    const PieceTransform turn = decompose_about_centre(affine_rotate_about(90, 23, 14.5));
    // The box centre is (23, 14.5); tx and ty say how far the map moves that centre, not the
    // origin.
    EXPECT_NEAR(turn.scale, 1, kEps);
    EXPECT_NEAR(turn.rotation, 90, kEps);
    EXPECT_NEAR(turn.shear, 0, kEps);
    EXPECT_NEAR(turn.tx, 0, kEps);
    EXPECT_NEAR(turn.ty, 0, kEps);
    // Scaling about the origin moves the centre to (46, 43.5).
    const PieceTransform grow = decompose_about_centre(affine_scale_about(2, 3, 0, 0));
    EXPECT_NEAR(grow.scale, 2, kEps);
    EXPECT_NEAR(grow.scale_y, 3, kEps);
    // (46, 43.5) - (23, 14.5) = (23, 29).
    EXPECT_NEAR(grow.tx, 23, kEps);
    EXPECT_NEAR(grow.ty, 29, kEps);
    // A sheared map: x' = x + 0.5 y.
    const PieceTransform sheared = decompose_about_centre({1, 0, 0.5, 1, 0, 0});
    EXPECT_NEAR(sheared.shear, 0.5, kEps);
    // The centre's y is 14.5, so it slides by 0.5 * 14.5 = 7.25 in x and stays put in y.
    EXPECT_NEAR(sheared.tx, 7.25, kEps);
    EXPECT_NEAR(sheared.ty, 0, kEps);
    // A whole pose composes back to the same matrix.
    CompanionPose p;
    p.head_tilt = -13;
    p.body_rotation = 6;
    p.body_scale_x = 1.07f;
    p.body_scale_y = 0.9f;
    p.body_y = -0.22f;
    p.pupil_dx = 9;
    p.eye_scale = 0.8f;
    // Turns, unequal scales and offsets are mixed here, so a part lost in decomposing would show
    // up in the recomposed matrix.
    const Affine pupils = piece_transform(CompanionPiece::Pupils, p, 7.5f);
    expect_affine_near(compose_about_centre(decompose_about_centre(pupils)), pupils);
}

TEST(CompanionPose, PivotsStayPutUnderTheirOwnTurns) {
    CompanionPose p;
    p.head_tilt = 30;
    // A pivot is the fixed point of its turn, so mapping it must give the same point back,
    // whatever the angle.
    const CompanionPoint neck =
        piece_transform(CompanionPiece::EyeDiscs, p, 0).map({23, 18.962767f});
    EXPECT_NEAR(neck.x, 23, 1e-4);
    EXPECT_NEAR(neck.y, 18.962767, 1e-4);
    // The head tilt of 30 is still set, so this also shows that it does not shift the shoulder
    // sideways.
    p.left_wing = 40;
    p.wing_scale = 1;
    const CompanionPoint shoulder =
        piece_transform(CompanionPiece::LeftWing, p, 0).map({12.968085f, 17.127659f});
    EXPECT_NEAR(shoulder.x, 12.968085, 1e-4);
    CompanionPose rest;
    rest.wing_scale = 1;
    expect_affine_near(piece_transform(CompanionPiece::Body, rest, 0), Affine{});
    // A lid value of 1 gives the identity matrix, so the lid's shape is already in its closed
    // place and needs no moving to be shut.
    expect_affine_near(piece_transform(CompanionPiece::LeftLid, CompanionPose{.left_lid = 1}, 0),
                       Affine{});
}

TEST(CompanionPose, SleepingConcernedAndAngryFaces) {
    CompanionState c;
    c.shown = true;
    c.phase = CompanionPhase::Home;
    c.asleep = true;
    const MonoTime t{std::chrono::seconds(5)};
    EXPECT_FLOAT_EQ(companion_pose(c, t).right_lid, 1);
    // Sleep is cleared before concern is set, and concern before annoyance, so that each face is
    // read without the previous one mixed in.
    c.asleep = false;
    c.concern = true;
    const CompanionPose concerned = companion_pose(c, t);
    EXPECT_FLOAT_EQ(concerned.left_lid, 0.42f);
    EXPECT_FLOAT_EQ(concerned.head_tilt, 7);
    c.concern = false;
    c.annoyance = 2;
    const CompanionPose angry = companion_pose(c, t);
    EXPECT_TRUE(angry.angry);
    EXPECT_FLOAT_EQ(angry.brows, 1);
    // The hidden phase wins over shown = true and the annoyance that is still set.
    c.phase = CompanionPhase::Hidden;
    EXPECT_FLOAT_EQ(companion_pose(c, t).opacity, 0);
}

}  // namespace
}  // namespace tovimar
