/*
 * Pins the conversion from days since 1970-01-01 to calendar dates on both sides of zero, and the
 * UTC file stamp.
 */
#include "data/clock.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(Clock, CivilDatesAcrossLeapRules) {
    struct Case {
        int64_t days;
        int64_t year;
        unsigned month, day;
    };
    // 2000 divides by 400 and keeps its 29 February; 2100 does not, so day 47541 follows 28
    // February directly with 1 March.
    for (const Case& c : {Case{0, 1970, 1, 1}, Case{-1, 1969, 12, 31}, Case{11016, 2000, 2, 29},
                          Case{47541, 2100, 3, 1}, Case{47540, 2100, 2, 28}}) {
        const CivilDate d = civil_from_days(c.days);
        EXPECT_EQ(d.year, c.year) << c.days;
        EXPECT_EQ(d.month, c.month) << c.days;
        EXPECT_EQ(d.day, c.day) << c.days;
    }
    EXPECT_EQ(utc_file_stamp(1700000000), "20231114-221320");
    EXPECT_GT(unix_time_now(), 1700000000u);
}

}  // namespace
}  // namespace tovimar
