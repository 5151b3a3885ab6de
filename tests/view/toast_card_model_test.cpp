/*
 * Checks how much of a toast's countdown is left at a given moment and when ageing drops the card,
 * passing fixed time points in place of a clock so that the fractions are exact.
 */
#include "view/model/toast_card_model.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

using std::chrono::milliseconds;

TEST(ToastCountdown, ShrinksToNothingInFiveSecondsAsTheCardGoes) {
    const MonoTime t0{};
    Notifications notes;
    notes.push_toast(ToastKind::Ok, "copied", "", NoteNow{t0, 0});
    const Toast card = notes.toasts()[0];
    struct Case {
        int ms;
        double fraction;
    };
    // The fraction is the unspent share of 5000 ms: at 4900 ms it is 100 / 5000 = 0.02. Times past
    // the end clamp to 0, and -300 ms, before the push, clamps to 1.
    for (const Case& c : {Case{0, 1.0}, Case{2500, 0.5}, Case{4900, 0.02}, Case{5000, 0.0},
                          Case{9000, 0.0}, Case{-300, 1.0}}) {
        EXPECT_NEAR(*toast_countdown_fraction(card, t0 + milliseconds(c.ms)), c.fraction, 1e-9)
            << c.ms;
    }
    // The card stays for the tick at 4.9 s and goes at the first one at or after 5.0 s.
    EXPECT_TRUE(notes.age_toasts(t0 + milliseconds(4999)));
    EXPECT_FALSE(notes.age_toasts(t0 + milliseconds(5000)));
}

TEST(ToastCountdown, ErrorCardsHaveNoBarAndStay) {
    const MonoTime t0{};
    Notifications notes;
    notes.push_toast(ToastKind::Err, "failed", "disk full", NoteNow{t0, 0});
    EXPECT_FALSE(toast_countdown_fraction(notes.toasts()[0], t0));
    EXPECT_TRUE(notes.age_toasts(t0 + std::chrono::minutes(10)));
}

}  // namespace
}  // namespace tovimar
