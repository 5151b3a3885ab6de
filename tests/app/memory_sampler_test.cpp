/*
 * Tests how process memory figures are read from status text, formatted and logged in a loop. The
 * loop gets its sleep, read and log steps as callbacks, so the test records their order without
 * waiting. A final test parses the real status file of the test process.
 */
#include "app/memory_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

// In MiB, rounded down: 307200 / 1024 = 300 resident, and (204800 + 2047) / 1024 = 201 private,
// swap included.
constexpr std::string_view status_fixture =
    "Name:\ttovimar\nVmPeak:\t  900000 kB\nVmRSS:\t  307200 kB\nRssAnon:\t  204800 kB\n"
    "RssFile:\t  102400 kB\nVmSwap:\t    2047 kB\nThreads:\t12\n";

TEST(MemorySampler, ReadsTheStatusFile) {
    // A missing VmSwap counts as 0, but VmRSS and RssAnon are both required, and VmRSSX does not
    // pass for VmRSS.
    struct Case {
        std::string text;
        std::optional<MemorySample> sample;
    } cases[] = {
        {std::string(status_fixture), MemorySample{300, 201}},
        {"VmRSS:\t1023 kB\nRssAnon:\t1025 kB\n", MemorySample{0, 1}},  // no VmSwap line
        {"VmRSS:\t1024 kB\n", std::nullopt},
        {"RssAnon:\t1024 kB\nVmRSSX:\t1 kB\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_memory_status(c.text), c.sample) << c.text;
    EXPECT_EQ(format_memory_sample({300, 201}), "ws=300MB priv=201MB");
}

TEST(MemorySampler, FirstLineAfterSixtySecondsAndFailedReadsSkipped) {
    std::vector<std::string> events;
    int reads = 0;
    run_memory_sampler({
        .sleep =
            [&](std::chrono::seconds pause) {
                events.push_back("sleep " + std::to_string(pause.count()));
                // False ends the loop. The sixth event is the fourth sleep, so no read follows it.
                return events.size() < 6;
            },
        .read_status = [&]() -> std::optional<std::string> {
            if (++reads == 2) return std::nullopt;
            return std::string(status_fixture);
        },
        .log = [&](std::string_view line) { events.push_back("mem " + std::string(line)); },
    });
    const std::vector<std::string> expected = {"sleep 60", "mem ws=300MB priv=201MB", "sleep 60",
                                               "sleep 60", "mem ws=300MB priv=201MB", "sleep 60"};
    EXPECT_EQ(events, expected);
}

TEST(MemorySampler, OwnStatusFileParses) {
    const std::optional<MemorySample> sample =
        parse_memory_status(testing::read_text("/proc/self/status"));
    ASSERT_TRUE(sample.has_value());
    EXPECT_GT(sample->working_set_mib, 0u);
}

}  // namespace
}  // namespace tovimar
