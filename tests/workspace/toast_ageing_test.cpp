/*
 * Checks that one ageing loop at a time can be claimed while toasts exist, and that the tick which
 * finds none left ends the loop and gives up the claim.
 */
#include "workspace/toast_ageing.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(ToastAgeingLoop, RunsOnlyWhileToastsExist) {
    WorkspaceState state;
    const MonoTime t0{};
    EXPECT_FALSE(claim_toast_ageing(state));  // nothing to age

    state.notes.push_toast(ToastKind::Info, "info", "", NoteNow{t0, 0});
    EXPECT_TRUE(claim_toast_ageing(state));
    EXPECT_FALSE(claim_toast_ageing(state));  // one loop at a time

    // Times are passed in, so nothing waits: an info toast is still there at 4900 ms and gone at
    // exactly 5000.
    EXPECT_TRUE(toast_ageing_tick(state, t0 + std::chrono::milliseconds(4900)));
    EXPECT_FALSE(toast_ageing_tick(state, t0 + std::chrono::milliseconds(5000)));
    EXPECT_FALSE(state.toast_timer_running);

    state.notes.push_toast(ToastKind::Err, "err", "", NoteNow{t0, 0});
    // This works only because the last tick cleared the running flag.
    EXPECT_TRUE(claim_toast_ageing(state));
    EXPECT_TRUE(toast_ageing_tick(state, t0 + std::chrono::seconds(60)));  // errors stay
}

}  // namespace
}  // namespace tovimar
