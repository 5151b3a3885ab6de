/*
 * Checks the two lists kept by Notifications: short-lived toasts and the longer status history.
 * Both take the current time as an argument, so the tests move time forward by passing other
 * values instead of sleeping. A finished operation feeds both lists, and the toast can carry the
 * id of its history row, which is what undo refers to.
 */
#include "ops/notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace tovimar {
namespace {

// Only the monotonic time varies; the wall clock stays fixed, since toast ages are measured on the
// monotonic one.
NoteNow at_ms(int64_t ms) {
    return NoteNow{MonoTime{} + std::chrono::milliseconds(ms), 1'700'000'000};
}

class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // Copied into a string because the setenv call below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set, in which case the destructor removes it again rather than setting
    // it to an empty value.
    std::optional<std::string> saved_;
};

std::string kinds_of(const Notifications& notes) {
    std::string out;
    for (const Toast& t : notes.toasts()) out += t.title;
    return out;
}

TEST(NotificationsToasts, KeepsFourDroppingOldestNonError) {
    using K = ToastKind;
    struct Case {
        std::vector<K> pushed;
        std::string kept;  // titles are the push positions
    };
    // A fifth toast pushes out the oldest non-error. In the second row that is the new Ok itself,
    // giving "0123"; in the last it is the Info at position 3, giving "0124". With errors alone,
    // the oldest goes.
    const Case cases[] = {
        {{K::Info, K::Info, K::Info, K::Info, K::Info}, "1234"},
        {{K::Err, K::Err, K::Err, K::Err, K::Ok}, "0123"},
        {{K::Err, K::Err, K::Err, K::Err, K::Err}, "1234"},
        {{K::Err, K::Err, K::Err, K::Info, K::Warn}, "0124"},
    };
    for (const Case& c : cases) {
        Notifications notes;
        for (size_t i = 0; i < c.pushed.size(); ++i) {
            notes.push_toast(c.pushed[i], std::to_string(i), "", at_ms(0));
        }
        EXPECT_EQ(kinds_of(notes), c.kept);
    }
}

TEST(NotificationsToasts, AgeingDropsInfoAtFiveSecondsKeepsErrors) {
    Notifications notes;
    notes.push_toast(ToastKind::Info, "info", "", at_ms(0));
    // The result stays true while a toast is left, even if none was dropped, and turns false once
    // the list is empty.
    EXPECT_TRUE(notes.age_toasts(at_ms(4900).mono));
    EXPECT_EQ(notes.toasts().size(), 1u);
    notes.push_toast(ToastKind::Err, "err", "", at_ms(4900));
    EXPECT_TRUE(notes.age_toasts(at_ms(5000).mono));
    ASSERT_EQ(notes.toasts().size(), 1u);
    EXPECT_EQ(notes.toasts()[0].title, "err");
    EXPECT_TRUE(notes.age_toasts(at_ms(60000).mono));
    notes.close_toast(notes.toasts()[0].id);
    EXPECT_FALSE(notes.age_toasts(at_ms(60100).mono));
}

TEST(NotificationsHistory, RepeatsAndLimit) {
    struct Case {
        std::vector<std::string> texts;
        size_t entries;
    };
    // Only a repeat directly after its twin is merged, so A, B, A makes three entries. Blank texts
    // add no entry but still become the current message.
    const Case cases[] = {{{"A", "A"}, 1}, {{"A", "B", "A"}, 3}, {{"  ", ""}, 0}};
    for (const Case& c : cases) {
        Notifications notes;
        for (const std::string& t : c.texts) notes.set_status_message(t, at_ms(0));
        EXPECT_EQ(notes.history().size(), c.entries);
        EXPECT_EQ(notes.status_message(), c.texts.back());
    }
    Notifications notes;
    // One more than the limit of 128: the entry titled "0" is dropped, while ids keep counting
    // from 1 up to 129.
    for (int i = 0; i < 129; ++i) notes.record_status_history(std::to_string(i), at_ms(0));
    ASSERT_EQ(notes.history().size(), 128u);
    EXPECT_EQ(notes.history().front().title, "1");
    EXPECT_EQ(notes.history().back().id, 129u);
}

TEST(NotificationsHistory, TimesUseTheLocalZone) {
    // Rounds down to midnight UTC and adds 23:30. Shanghai is eight hours ahead, so there it is
    // already 07:30 on the next day.
    const int64_t late = 1'700'000'000 - 1'700'000'000 % 86400 + 23 * 3600 + 30 * 60;
    const int64_t utc_day = late / 86400;
    struct Case {
        const char* zone;
        const char* text;
        int64_t day;
    };
    const Case cases[] = {{"Asia/Shanghai", "07:30", utc_day + 1}, {"UTC", "23:30", utc_day}};
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        Notifications notes;
        notes.set_status_message("x", NoteNow{MonoTime{}, late});
        ASSERT_EQ(notes.history().size(), 1u);
        EXPECT_EQ(notes.history()[0].time_text, c.text);
        EXPECT_EQ(notes.history()[0].day, c.day);
    }
}

TEST(NotificationsHistory, FinishedOpRaisesOkOrWarnWithUndo) {
    Notifications notes;
    const uint64_t plain = notes.record_finished_op("moved", "", true, false, at_ms(0));
    const uint64_t partial = notes.record_finished_op("moved", "1 failed", false, false, at_ms(0));
    const uint64_t hidden = notes.record_finished_op("moved", "", true, true, at_ms(0));
    // The operation recorded with true as its last flag raises no toast, though it still gets a
    // history row.
    ASSERT_EQ(notes.toasts().size(), 2u);
    EXPECT_EQ(notes.toasts()[0].kind, ToastKind::Ok);
    EXPECT_EQ(notes.toasts()[0].history_id, plain);
    EXPECT_EQ(notes.toasts()[1].kind, ToastKind::Warn);
    // A partly failed operation gives a warning without a history id, so its toast has no row to
    // undo.
    EXPECT_FALSE(notes.toasts()[1].history_id.has_value());
    EXPECT_EQ(notes.history().size(), 3u);
    notes.set_undo_row_flag(hidden, true);
    EXPECT_TRUE(notes.history()[2].undone);
    EXPECT_FALSE(notes.history()[1].undone);
    EXPECT_EQ(partial, plain + 1);
}

}  // namespace
}  // namespace tovimar
