// The fallback name search against fd: the built-in walk (in-process) against `fdfind` run with
// the fallback's own arguments (start to exit, output thrown away), and the fallback's fd route
// (start, reading lines, batches, the end of the child) against that bare run. A generated tree
// of 4,900 entries (under the walk's 5,000-entry cap) and three needles: none, about 40 and at
// least 200 matches. Warm cache; medians of 30 runs (3 with TOVIMAR_BENCH_SMALL=1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/process.h"
#include "quiet_child.h"
#include "search/fallback_search.h"
#include "tree_generator.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

// Runs three needles through the in-process walk, the fd route and a bare fd child in turn, so
// each round gives one time for each under the same conditions. Both searches deliver into a
// channel that is read after the clock has stopped, which keeps counting hits out of the times.
// The needles depend on the generated tree, so they are picked after it is made and before the
// benchmark loop starts.
constexpr size_t kEntries = 4900;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Counts names, not occurrences, and folds only ASCII capitals ('R', 82, becomes 'r', 114). The
// needle itself is not folded, so it must be given in lower case.
size_t matches(const tovimar::bench::GeneratedTree& tree, const std::string& needle) {
    size_t count = 0;
    for (const auto& entry : tree.entries) {
        std::string lower = entry.name;
        for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        count += lower.find(needle) != std::string::npos;
    }
    return count;
}

// A two-letter needle whose match count is nearest `want`.
std::string needle_near(const tovimar::bench::GeneratedTree& tree, size_t want) {
    std::string best;
    size_t best_gap = SIZE_MAX;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            const std::string needle{a, b};
            const size_t count = matches(tree, needle);
            // The counts are unsigned, so the smaller is taken from the larger: for a want of 40,
            // both 37 and 43 give a gap of 3.
            const size_t gap = count > want ? count - want : want - count;
            // The strict comparison keeps the first pair in alphabetical order on a tie. The comma
            // joins both assignments under the one if.
            if (gap < best_gap) best = needle, best_gap = gap;
        }
    }
    return best;
}

// Takes the count from the batch marked final and passes over the others; with no such batch it
// returns 0. Call it once the search has returned, since it reads only what drain hands over.
size_t final_hits(tovimar::Channel<tovimar::FallbackBatch>& channel) {
    size_t hits = 0;
    for (const tovimar::FallbackBatch& batch : channel.drain()) {
        if (batch.final) hits = batch.hits.size();
    }
    return hits;
}

void WalkAndFdRouteAgainstFd(benchmark::State& state) {
    // The program is named fdfind on Debian and its relatives and fd elsewhere, so both names are
    // tried.
    const std::optional<std::string> fd = tovimar::find_on_path("fdfind").has_value()
                                              ? tovimar::find_on_path("fdfind")
                                              : tovimar::find_on_path("fd");
    if (!fd) {
        state.SkipWithError("no fd installed");
        return;
    }
    std::string root = std::filesystem::temp_directory_path() / "tovimar-fallback-XXXXXX";
    if (!::mkdtemp(root.data())) std::abort();
    const tovimar::bench::GeneratedTree tree = tovimar::bench::generate_tree(kEntries);
    if (!tovimar::bench::materialize_tree(tree, root)) std::abort();
    const int runs = small_run() ? 3 : 30;
    // The middle needle costs 676 passes over the names, one for each letter pair, but this is
    // outside the measured loop.
    const std::vector<std::string> needles = {"qqzzxq", needle_near(tree, 40), "e"};
    for (auto _ : state) {
        for (const std::string& needle : needles) {
            const std::vector<std::string> bare = {
                *fd, "--color=never", "--hidden", "--no-ignore", "--one-file-system",
                "--fixed-strings", "--ignore-case", "--max-depth", "12", "--max-results", "200",
                "--", needle, root};
            std::vector<double> walk_ms, route_ms, fd_ms;
            size_t walk_hits = 0, route_hits = 0;
            tovimar::bench::run_quiet_ms(bare);  // warm the caches
            for (int run = 0; run < runs; ++run) {
                fd_ms.push_back(tovimar::bench::run_quiet_ms(bare));
                // A new channel for each run, made before the clock starts, keeps the batches of
                // earlier runs out of the hit count.
                tovimar::Channel<tovimar::FallbackBatch> walked;
                Clock::time_point start = Clock::now();
                tovimar::run_walk_name_search(needle, {root}, walked);
                walk_ms.push_back(ms_since(start));
                walk_hits = final_hits(walked);
                tovimar::Channel<tovimar::FallbackBatch> routed;
                start = Clock::now();
                tovimar::run_fd_name_search(*fd, needle, {root}, routed);
                route_ms.push_back(ms_since(start));
                route_hits = final_hits(routed);
            }
            const double walk = median(walk_ms), route = median(route_ms), bare_fd = median(fd_ms);
            // The number of matching names comes from the generated tree without the 200-result
            // cap, so for a common needle it can be well above the hits printed beside it.
            std::printf("needle %-8s (%zu names match): walk %.2f ms (%zu hits), fd route %.2f ms "
                        "(%zu hits), bare fd %.2f ms\n",
                        ("\"" + needle + "\"").c_str(), matches(tree, needle), walk, walk_hits,
                        route, route_hits, bare_fd);
            std::printf("  walk / fd = %.2f (goal <= 1.5), fd route / bare fd = %.2f (goal <= 1.1)\n",
                        walk / bare_fd, route / bare_fd);
            // The needle is part of the counter's name; otherwise each needle would overwrite the
            // result of the one before.
            state.counters["walk_per_fd_" + needle] = walk / bare_fd;
            state.counters["route_per_fd_" + needle] = route / bare_fd;
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(WalkAndFdRouteAgainstFd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
