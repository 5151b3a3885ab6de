/*
 * Drives the idle rule first as a plain function of three values, then as a loop whose clock,
 * sleep and exit are lambdas sharing local variables. No real time passes, because the sleep
 * lambda advances the clock itself.
 */
#include "app/idle_watchdog.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(IdleWatchdog, IdleLimit) {
    // The limit is exclusive: 11800 - 10000 = 1800 stays, 1801 ends.
    struct Case {
        bool building;
        uint64_t now, last;
        bool ends;
    } cases[] = {
        {false, 10'000 + 1800, 10'000, false},
        {false, 10'000 + 1801, 10'000, true},
        {true, 10'000 + 99'999, 10'000, false},
        {false, 10'000, 10'000 + 5'000, false},  // a last request in the future counts 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idle_limit_passed(c.building, c.now, c.last), c.ends) << c.now - c.last;
    }
}

TEST(IdleWatchdog, BuildingKeepsTheProcessAliveHoweverLong) {
    uint64_t now = 1'000'000;
    bool building = true;
    int sleeps = 0;
    std::optional<int> exit_code;
    uint64_t ended_at = 0;
    run_idle_watchdog({
        .building = [&] { return building; },
        .last_request_unix = [] { return uint64_t{1'000'000}; },
        .now_unix = [&] { return now; },
        .sleep =
            [&](std::chrono::milliseconds pause) {
                EXPECT_EQ(pause.count(), 30'000);
                now += 30;
                if (++sleeps == 1000) building = false;  // eight hours of building
            },
        .exit =
            [&](int code) {
                exit_code = code;
                ended_at = now;
            },
    });
    // The 1000th sleep clears building, and the loop exits without another one, at 1000 * 30 =
    // 30000 seconds after the start.
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(sleeps, 1000);
    EXPECT_EQ(ended_at, 1'000'000u + 30'000u);
}

}  // namespace
}  // namespace tovimar
