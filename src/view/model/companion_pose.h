#pragma once
// The mascot's pose for one frame (lids, brows, pupils, wings, head and body) and the transform of
// each of its ten drawn pieces, in pixels of its 46 × 29 box.

#include <span>
#include <string_view>

#include "view/model/companion_state.h"

namespace tovimar {

struct CompanionPose {
    float left_lid = 0;
    float right_lid = 0;
    float brows = 0;
    float pupil_dx = 0;
    float pupil_dy = 0;
    float eye_scale = 1;
    float left_wing = 0;
    float right_wing = 0;
    float wing_spread = 0;
    float wing_scale = 0.9f;
    float head_tilt = 0;
    float head_bob = 0;
    float head_height = 1;
    float body_rotation = 0;
    float body_y = 0;  // fraction of 29 px, negative up
    float body_x = 0;  // fraction of 46 px
    float body_scale_x = 1;
    float body_scale_y = 1;
    float opacity = 1;
    bool angry = false;
    bool operator==(const CompanionPose&) const = default;
};

struct Keyframe {
    float t;
    float value;
};

// The first value before the first point, the last after the last, linear between.
float keyframe_value(std::span<const Keyframe> frames, float t);

// Sets what the gesture moves at progress t (0..1); other values keep what they had.
void gesture_pose(CompanionPose& pose, std::string_view name, float t);

// The pose of the mascot at `now`.
CompanionPose companion_pose(const CompanionState& c, MonoTime now);

// An affine map of the box's pixels: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This map after `first`.
    Affine after(const Affine& first) const;
    CompanionPoint map(CompanionPoint p) const;
};

Affine affine_translate(double dx, double dy);
Affine affine_rotate_about(double degrees, double cx, double cy);
Affine affine_scale_about(double sx, double sy, double cx, double cy);

enum class CompanionPiece : uint8_t {
    LeftWing, RightWing, EyeDiscs, Beak, Pupils, Body, LeftLid, RightLid, LeftBrow, RightBrow
};

// Artwork units per pixel of the box: the view box's 752 units span its 46 px.
inline constexpr double kArtworkUnitPx = 46.0 / 752.0;

// The piece's transform for the pose, with the body's bank angle in degrees.
Affine piece_transform(CompanionPiece piece, const CompanionPose& pose, float bank);

// A transform as the drawing takes it, about the box centre (23, 14.5): scale (the first
// column's length, at least 0.0001), rotation (that column's angle, degrees), the shear term, the
// vertical scale, and the translation of the centre.
struct PieceTransform {
    double scale = 1;
    double rotation = 0;
    double shear = 0;
    double scale_y = 1;
    double tx = 0;
    double ty = 0;
};

PieceTransform decompose_about_centre(const Affine& m);
Affine compose_about_centre(const PieceTransform& t);

}  // namespace tovimar
