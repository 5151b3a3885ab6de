#pragma once
// A mascot at home in a window whose anchors the test painted: "home" (perch at 115, 499), a wide
// pane "pane-wide" (perch at 400, 79) and a 37 px pane "pane-thin".

#include <gtest/gtest.h>

#include "view/anchor_map.h"
#include "view/live_anchors.h"
#include "view/model/companion_frame.h"
#include "view/model/companion_state.h"

namespace tovimar::testing {

inline constexpr uint64_t kCompanionSeed = 0x0123456789ABCDEFULL;

class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_anchor_bounds("home", {100, 130, 500});
        record_anchor_bounds("pane-wide", {200, 600, 80});
        record_anchor_bounds("pane-thin", {10, 47, 80});
        replace_live_anchors({"home", "pane-wide", "pane-thin"});
        c = make_companion_state(true, false, true, false, t0, kCompanionSeed);
        companion_frame_step(c, t0);
    }

    MonoTime at(int64_t ms) const { return t0 + std::chrono::milliseconds(ms); }

    // Frames every 16 ms from `from_ms` through `to_ms`.
    void frames(int64_t from_ms, int64_t to_ms) {
        for (int64_t ms = from_ms; ms <= to_ms; ms += 16) companion_frame_step(c, at(ms));
        companion_frame_step(c, at(to_ms));
    }

    const MonoTime t0 = MonoTime{} + std::chrono::hours(1);
    CompanionState c;
};

inline CompanionMessage note(ToastKind kind, std::string text, std::string target_pane = "wide") {
    CompanionMessage m;
    m.kind = kind;
    m.text = std::move(text);
    m.target = PerchTarget::pane(std::move(target_pane));
    if (kind == ToastKind::Ok) m.gesture = "cheer";
    if (kind == ToastKind::Warn) m.gesture = "tilt";
    if (kind == ToastKind::Err) m.gesture = "concern";
    if (kind == ToastKind::Warn || kind == ToastKind::Err) m.target = PerchTarget::home();
    return m;
}

}  // namespace tovimar::testing
