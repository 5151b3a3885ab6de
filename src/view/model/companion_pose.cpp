/*
 * Turns the state and a time into a picture without changing the state. companion_pose layers
 * expression, look, blink, gesture and flight into one CompanionPose, where a later layer
 * overwrites the fields it shares with an earlier one. piece_transform then makes a matrix for
 * each piece by chaining body, head and local steps. Finally a matrix can be split into rotation,
 * scales, shear and offset about the artwork's centre, and put together again.
 */
#include "view/model/companion_pose.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "view/model/companion_random.h"

namespace tovimar {
namespace {

using Frames = std::initializer_list<Keyframe>;

// The braced list lives until the end of the calling expression, so the span over it stays valid
// during the call.
float kf(Frames frames, float t) { return keyframe_value({frames.begin(), frames.size()}, t); }

// Also lands in 0 to 1 for negative input: -0.25 gives 0.75.
float fraction(float v) { return v - std::floor(v); }

// The duration times `t` is the elapsed time in ms, so the wings beat at the same pace however
// long the gesture is. The angle swings between -32 and 38 degrees, and the wings open and fold
// within the first and last 8 percent.
void flapping(CompanionPose& pose, std::string_view name, float t, float period_ms) {
    const float angle =
        35 * std::cos(2 * std::numbers::pi_v<float> *
                      fraction(static_cast<float>(gesture_duration_ms(name)) * t / period_ms)) +
        3;
    pose.left_wing = angle;
    pose.right_wing = angle;
    pose.wing_scale = 1;
    pose.wing_spread = kf({{0, 0}, {0.08f, 1}, {0.92f, 1}, {1, 0}}, t);
}

// Negative y is up. The body squashes at 0.22 before the jump, stretches at the peak at 0.52 and
// squashes again on landing at 0.82.
void hop(CompanionPose& p, float t) {
    p.body_y = kf({{0, 0}, {0.22f, 0.02f}, {0.52f, -0.22f}, {0.82f, 0.01f}, {1, 0}}, t);
    p.body_scale_x = kf({{0, 1}, {0.22f, 1.07f}, {0.52f, 0.95f}, {0.82f, 1.05f}, {1, 1}}, t);
    p.body_scale_y = kf({{0, 1}, {0.22f, 0.9f}, {0.52f, 1.07f}, {0.82f, 0.94f}, {1, 1}}, t);
}

void ruffle(CompanionPose& p, float t) {
    p.body_rotation = kf({{0, 0}, {0.2f, -6}, {0.4f, 6}, {0.6f, -3}, {0.8f, 2}, {1, 0}}, t);
    p.body_scale_x = kf({{0, 1}, {0.2f, 1.07f}, {0.4f, 0.97f}, {0.6f, 1.03f}, {0.8f, 1}, {1, 1}}, t);
    p.body_scale_y = kf({{0, 1}, {0.2f, 1.07f}, {0.4f, 1.07f}, {0.6f, 1.03f}, {0.8f, 1}, {1, 1}}, t);
}

// Starts squashed instead of at rest, which lets "land" reuse the same curve as the recovery from
// touching down.
void takeoff(CompanionPose& p, float t) {
    p.body_scale_x = kf({{0, 1.08f}, {0.55f, 0.96f}, {1, 1}}, t);
    p.body_scale_y = kf({{0, 0.88f}, {0.55f, 1.05f}, {1, 1}}, t);
}

void both_wings(CompanionPose& p, float angle) {
    p.left_wing = angle;
    p.right_wing = angle;
}

}  // namespace

// Linear between neighbours, held at the first and last value outside them, and 0 for no frames.
// Frames must be in ascending order of time. With {0, 0} and {0.2, -6}, t = 0.1 gives -3.
float keyframe_value(std::span<const Keyframe> frames, float t) {
    if (frames.empty()) return 0;
    if (t <= frames.front().t) return frames.front().value;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (t <= frames[i].t) {
            const Keyframe& a = frames[i - 1];
            const Keyframe& b = frames[i];
            // The lower bound of 2^-23 keeps the division finite for frames that lie almost on top
            // of each other.
            const float span = std::max(b.t - a.t, 1.0f / 8388608.0f);
            return a.value + (b.value - a.value) * (t - a.t) / span;
        }
    }
    return frames.back().value;
}

// Writes just the fields the gesture moves, so the rest keep what companion_pose set before, such
// as the brows. An unknown name changes nothing. `t` is the gesture's progress from 0 to 1.
void gesture_pose(CompanionPose& p, std::string_view name, float t) {
    if (name == "hop") {
        hop(p, t);
    } else if (name == "ruffle") {
        ruffle(p, t);
    } else if (name == "tilt") {
        p.head_tilt = kf({{0, 0}, {0.25f, -13}, {0.55f, -13}, {0.7f, 4}, {1, 0}}, t);
    } else if (name == "wink") {
        p.left_lid = kf({{0, 0}, {0.12f, 1}, {0.8f, 1}, {1, 0}}, t);
        p.head_tilt = kf({{0, 0}, {0.12f, -6}, {0.8f, -6}, {1, 0}}, t);
    } else if (name == "wave") {
        // Four strokes per gesture: t = 0.125 is the middle of the first, with the wing at 46
        // degrees.
        p.right_wing = kf({{0, -8}, {0.5f, 46}, {1, -8}}, fraction(4 * t));
        p.wing_spread = kf({{0, 0}, {0.08f, 1}, {0.92f, 1}, {1, 0}}, t);
    } else if (name == "nod") {
        p.head_bob = kf({{0, 0}, {0.2f, 0.06f}, {0.4f, -0.01f}, {0.6f, 0.06f}, {0.8f, -0.01f}, {1, 0}}, t);
        p.head_tilt = kf({{0, 0}, {0.2f, 2}, {0.6f, 2}, {1, 0}}, t);
    } else if (name == "look") {
        p.pupil_dx = kf({{0, 0}, {0.2f, -11}, {0.4f, -11}, {0.6f, 10}, {0.8f, 10}, {1, 0}}, t);
        p.pupil_dy = kf({{0, 0}, {0.2f, 1}, {0.4f, 1}, {0.6f, -2}, {0.8f, -2}, {1, 0}}, t);
    } else if (name == "flutter") {
        p.body_y = kf({{0, 0}, {0.3f, -0.24f}, {0.5f, -0.18f}, {0.7f, -0.24f}, {1, 0}}, t);
        flapping(p, name, t, 200);
    } else if (name == "dance") {
        p.body_x = kf({{0, 0}, {0.12f, -0.05f}, {0.25f, 0}, {0.37f, 0.05f}, {0.5f, 0},
                       {0.62f, -0.05f}, {0.75f, 0}, {0.87f, 0.05f}, {1, 0}}, t);
        p.body_y = kf({{0, 0}, {0.12f, -0.05f}, {0.25f, 0.01f}, {0.37f, -0.05f}, {0.5f, 0},
                       {0.62f, -0.05f}, {0.75f, 0.01f}, {0.87f, -0.05f}, {1, 0}}, t);
        p.body_rotation = kf({{0, 0}, {0.12f, -9}, {0.25f, 0}, {0.37f, 9}, {0.5f, 0},
                              {0.62f, -9}, {0.75f, 0}, {0.87f, 9}, {1, 0}}, t);
        flapping(p, name, t, 320);
    } else if (name == "bow") {
        p.head_bob = kf({{0, 0}, {0.35f, 0.09f}, {0.65f, 0.09f}, {1, 0}}, t);
        p.head_height = kf({{0, 1}, {0.35f, 0.9f}, {0.65f, 0.9f}, {1, 1}}, t);
        both_wings(p, 34);
        p.wing_scale = 0.8f;
        p.wing_spread = kf({{0, 0}, {0.1f, 1}, {0.9f, 1}, {1, 0}}, t);
    } else if (name == "stretch") {
        p.left_wing = kf({{0, 0}, {0.25f, -16}, {0.7f, -16}, {1, 0}}, t);
        p.wing_scale = 0.95f;
        p.wing_spread = kf({{0, 0}, {0.15f, 1}, {0.75f, 1}, {1, 0}}, t);
    } else if (name == "surprise") {
        p.body_y = kf({{0, 0}, {0.25f, -0.15f}, {0.6f, -0.02f}, {1, 0}}, t);
        p.body_scale_x = kf({{0, 1}, {0.25f, 1.05f}, {0.6f, 1}, {1, 1}}, t);
        p.body_scale_y = p.body_scale_x;
        both_wings(p, -30);
        p.wing_scale = 0.85f;
        p.wing_spread = kf({{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}}, t);
    } else if (name == "cheer") {
        // The hop runs at 1.9 times the pace and so ends at t = 0.526, just where the ruffle takes
        // over for the rest.
        hop(p, std::min(950 * t / 500, 1.0f));
        if (t > 0.526f) {
            // The ruffle is worked out on a separate pose and its rotation and scales replace
            // those of the finished hop.
            CompanionPose fresh;
            ruffle(fresh, std::clamp((t - 0.526f) / 0.474f, 0.0f, 1.0f));
            p.body_rotation = fresh.body_rotation;
            p.body_scale_x = fresh.body_scale_x;
            p.body_scale_y = fresh.body_scale_y;
            p.body_y = 0;
        }
        flapping(p, name, t, 250);
    } else if (name == "point") {
        p.right_wing = 58;
        p.wing_scale = 0.85f;
        p.wing_spread = kf({{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}}, t);
        p.head_tilt = kf({{0, 0}, {0.15f, -5}, {0.85f, -5}, {1, 0}}, t);
    } else if (name == "huff") {
        p.body_scale_x = kf({{0, 1}, {0.3f, 1.08f}, {0.6f, 0.98f}, {1, 1}}, t);
        p.body_scale_y = kf({{0, 1}, {0.3f, 0.96f}, {0.6f, 1.04f}, {1, 1}}, t);
    } else if (name == "stomp") {
        // Two stamps come down at 0.3 and 0.7, the same times at which the scales below squash the
        // body. The sideways shake starts after the second.
        p.body_y = kf({{0, 0}, {0.15f, -0.1f}, {0.3f, 0}, {0.55f, -0.1f}, {0.7f, 0}, {1, 0}}, t);
        p.body_x = kf({{0, 0}, {0.7f, 0}, {0.8f, -0.03f}, {0.9f, 0.03f}, {1, 0}}, t);
        p.body_scale_x = kf({{0, 1}, {0.28f, 1}, {0.3f, 1.06f}, {0.5f, 1}, {0.68f, 1},
                             {0.7f, 1.06f}, {0.8f, 1}, {1, 1}}, t);
        p.body_scale_y = kf({{0, 1}, {0.28f, 1}, {0.3f, 0.92f}, {0.5f, 1}, {0.68f, 1},
                             {0.7f, 0.92f}, {0.8f, 1}, {1, 1}}, t);
    } else if (name == "phew") {
        ruffle(p, 0.9f * t);
    } else if (name == "takeoff") {
        takeoff(p, t);
    } else if (name == "land") {
        takeoff(p, t);
        // Begins with the wings fully open, as they are at the end of a flight, and folds them by
        // 0.7.
        p.wing_spread = kf({{0, 1}, {0.7f, 0}}, t);
        both_wings(p, kf({{0, 20}, {1, 0}}, t));
    } else if (name == "blink") {
        p.left_lid = kf({{0, 0}, {0.5f, 1}, {1, 0}}, t);
        p.right_lid = p.left_lid;
    }
}

// The order of the steps is the priority: a look beats the busy gaze, a gesture beats both, and a
// flight takes the wings and lids from the gesture.
CompanionPose companion_pose(const CompanionState& c, MonoTime now) {
    CompanionPose p;
    float floor = 0;
    if (c.asleep) {
        p.left_lid = p.right_lid = 1;
        floor = 1;
    }
    if (c.concern) {
        p.left_lid = p.right_lid = 0.42f;
        p.head_tilt = 7;
        p.head_bob = 0.02f;
        floor = 0.42f;
    }
    if (c.annoyance == 1) p.brows = 0.55f;
    if (c.annoyance == 2) {
        p.brows = 1;
        p.angry = true;
        p.eye_scale = 0.8f;
    }
    if (c.busy && !c.asleep) {
        p.pupil_dx = 9;
        p.pupil_dy = 5;
    }
    if (c.look) {
        p.pupil_dx = c.look->x;
        p.pupil_dy = c.look->y;
    }
    if (c.blink_end && !c.asleep && !c.concern) {
        // The lid closes and opens again over the last 150 ms before `blink_end`, fully shut with
        // 75 ms left. With 100 ms left `a` is 1/3 and the lid is two thirds down. Sleeping and
        // concerned eyes skip this and keep their lids.
        const float remaining = static_cast<float>(std::max(0.0, ms_between(now, *c.blink_end)));
        const float a = 1 - std::min(remaining / 150, 1.0f);
        p.left_lid = p.right_lid = std::max(floor, std::min({2 * a, 2 - 2 * a, 1.0f}));
    }
    if (c.gesture) {
        // Past its duration a gesture holds its last keyframe for as long as it stays in the
        // state.
        const float t = std::min(static_cast<float>(ms_between(c.gesture->start, now)) /
                                     static_cast<float>(gesture_duration_ms(c.gesture->name)),
                                 1.0f);
        gesture_pose(p, c.gesture->name, std::max(t, 0.0f));
    }
    // Comes after the gesture so that flapping wins over its wing values, while the takeoff squash
    // of the body still shows. The wings spread over the first 120 ms.
    if (c.flight && !c.reduced_motion) {
        const float e = static_cast<float>(std::max(0.0, ms_between(c.flight->start, now)));
        const float angle =
            35 * std::cos(2 * std::numbers::pi_v<float> * fraction(e / c.flight->flap_ms)) + 3;
        p.left_wing = p.right_wing = angle;
        p.wing_scale = 1;
        p.wing_spread = std::min(e / 120, 1.0f);
        p.left_lid = p.right_lid = 0;
    }
    if (c.jump) p.opacity = c.jump->stage == JumpStage::FadeOut ? 0 : 1;
    // Last, so nothing above can make a hidden mascot visible. One that is switched off stays
    // visible while it flies out.
    if (c.phase == CompanionPhase::Hidden || (!c.shown && c.phase != CompanionPhase::FlyingOff))
        p.opacity = 0;
    return p;
}

// The result applies `m` first and this transform second, so chained calls read from the outermost
// step to the innermost.
Affine Affine::after(const Affine& m) const {
    return {a * m.a + c * m.b,       b * m.a + d * m.b,       a * m.c + c * m.d,
            b * m.c + d * m.d,       a * m.e + c * m.f + e,   b * m.e + d * m.f + f};
}

// x' = a x + c y + e and y' = b x + d y + f, the layout all the matrices here follow.
CompanionPoint Affine::map(CompanionPoint p) const {
    return {static_cast<float>(a * p.x + c * p.y + e), static_cast<float>(b * p.x + d * p.y + f)};
}

Affine affine_translate(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

// The point (cx, cy) stays where it is. Positive degrees turn clockwise on a screen where y grows
// downwards: 90 degrees about the origin takes (1, 0) to (0, 1).
Affine affine_rotate_about(double degrees, double cx, double cy) {
    const double r = degrees * std::numbers::pi / 180;
    const double cs = std::cos(r);
    const double sn = std::sin(r);
    return {cs, sn, -sn, cs, cx - cs * cx + sn * cy, cy - sn * cx - cs * cy};
}

Affine affine_scale_about(double sx, double sy, double cx, double cy) {
    return {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy};
}

namespace {

constexpr double kHeadPivotY = 18.962767;

// Scales, then rotates, both about (23, 27.84), so a squash leaves that point in place. The shift
// comes next, as a fraction of the 46 by 29 artwork: a `body_y` of -0.22 lifts it by 6.38 units.
// The bank tilts the outcome about (23, 17.98).
Affine body_transform(const CompanionPose& p, float bank) {
    const Affine rotate_scale = affine_rotate_about(p.body_rotation, 23, 27.84)
                                    .after(affine_scale_about(p.body_scale_x, p.body_scale_y, 23, 27.84));
    return affine_rotate_about(bank, 23, 17.98)
        .after(affine_translate(46.0 * p.body_x, 29.0 * p.body_y))
        .after(rotate_scale);
}

// The head's own steps run inside the body's, so it follows each hop and squash. Height and tilt
// share one pivot.
Affine head_transform(const CompanionPose& p, float bank) {
    const Affine head = affine_rotate_about(p.head_tilt, 23, kHeadPivotY)
                            .after(affine_translate(0, 29.0 * p.head_bob))
                            .after(affine_scale_about(1, p.head_height, 23, kHeadPivotY));
    return body_transform(p, bank).after(head);
}

// `angle` and `scale` act about the wing's joint at `cx` before the body carries it along.
Affine wing_transform(double angle, double scale, double cx, const CompanionPose& p, float bank) {
    const double cy = 17.127659;
    return body_transform(p, bank)
        .after(affine_rotate_about(angle, cx, cy))
        .after(affine_scale_about(scale, scale, cx, cy));
}

}  // namespace

Affine piece_transform(CompanionPiece piece, const CompanionPose& p, float bank) {
    switch (piece) {
        case CompanionPiece::LeftWing:
            return wing_transform(p.left_wing, p.wing_scale, 12.968085, p, bank);
        case CompanionPiece::RightWing:
            // Negated so that equal wing angles mirror each other; the two joints lie equally far
            // from x = 23.
            return wing_transform(-p.right_wing, p.wing_scale, 33.031914, p, bank);
        case CompanionPiece::EyeDiscs:
        case CompanionPiece::Beak:
            return head_transform(p, bank);
        case CompanionPiece::Pupils:
            // The gaze shift is applied before the eye scale, so it shrinks too: at 0.8 a shift of
            // 9 counts as 7.2.
            return head_transform(p, bank)
                .after(affine_scale_about(p.eye_scale, p.eye_scale, 23, 10.490691))
                .after(affine_translate(p.pupil_dx * kArtworkUnitPx, p.pupil_dy * kArtworkUnitPx));
        case CompanionPiece::Body:
            return body_transform(p, bank);
        case CompanionPiece::LeftLid:
            // A lid slides instead of scaling: 0 parks it 128 artwork units above its closed
            // place, 1 puts it there, and 0.42 leaves it 74.24 units up.
            return head_transform(p, bank)
                .after(affine_translate(0, -(1 - p.left_lid) * 128 * kArtworkUnitPx));
        case CompanionPiece::RightLid:
            return head_transform(p, bank)
                .after(affine_translate(0, -(1 - p.right_lid) * 128 * kArtworkUnitPx));
        // Both brows slide by one shared value, from 92 artwork units up at 0 to their place at 1.
        case CompanionPiece::LeftBrow:
        case CompanionPiece::RightBrow:
            return head_transform(p, bank)
                .after(affine_translate(0, -(1 - p.brows) * 92 * kArtworkUnitPx));
    }
    return {};
}

// Splits the linear part into a rotation after a matrix with `scale` and `scale_y` on its diagonal
// and `shear` beside them. The offset is how far the centre (23, 14.5) moves: doubling about the
// origin gives (23, 14.5). A mirrored matrix shows as a negative `scale_y`.
PieceTransform decompose_about_centre(const Affine& m) {
    constexpr double cx = 23;
    constexpr double cy = 14.5;
    PieceTransform t;
    t.scale = std::max(std::hypot(m.a, m.b), 0.0001);
    const double angle = std::atan2(m.b, m.a);
    t.rotation = angle * 180 / std::numbers::pi;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    t.shear = m.c * cs + m.d * sn;
    t.scale_y = -m.c * sn + m.d * cs;
    t.tx = m.a * cx + m.c * cy + m.e - cx;
    t.ty = m.b * cx + m.d * cy + m.f - cy;
    return t;
}

// Undoes decompose_about_centre up to rounding, except where `scale` was raised to its minimum of
// 0.0001. It moves the centre to the origin, applies the linear part, then moves it back with the
// offset added.
Affine compose_about_centre(const PieceTransform& t) {
    const double r = t.rotation * std::numbers::pi / 180;
    const double cs = std::cos(r);
    const double sn = std::sin(r);
    const Affine linear{cs * t.scale, sn * t.scale, cs * t.shear - sn * t.scale_y,
                        sn * t.shear + cs * t.scale_y, 0, 0};
    return affine_translate(23 + t.tx, 14.5 + t.ty).after(linear).after(affine_translate(-23, -14.5));
}

}  // namespace tovimar
