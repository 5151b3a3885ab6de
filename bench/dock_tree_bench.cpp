// The Tree tab's folder listing against `find DIR -mindepth 1 -maxdepth 1 -type d`: folders of
// 10,000 and 100,000 subfolders (TOVIMAR_BENCH_SMALL=1: 1,000 and 2,000), warm cache, medians
// of five rounds. `list_subfolders` is timed to its sorted list.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "left_dock/folder_tree.h"
#include "quiet_child.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;
// Compares list_subfolders with a find child process on the same generated folder, alternating the
// two in each round so that a change in machine load touches both. The benchmark's own time covers
// warm-up and both sides together, so the comparison is in the counters and the printed lines.
constexpr int kRounds = 5;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

std::string make_folders(size_t count) {
    const std::string root = tovimar::bench::make_temp_root("tovimar-dock-tree");
    for (size_t i = 0; i < count; ++i) {
        // 1000003 is prime, so the numbers do not repeat below that count, and a repeat would make
        // mkdir fail and abort. They also come unsorted: i = 126 gives "folder-997794", i = 127
        // gives "Folder-5710". Every third name starts in lower case, which gives the sort mixed
        // case to handle.
        const std::string name = (i % 3 ? "Folder-" : "folder-") + std::to_string(i * 7919 % 1000003);
        if (::mkdir((root + "/" + name).c_str(), 0755) != 0) std::abort();
    }
    return root;
}

void ListSubfoldersAgainstFind(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const std::string root = make_folders(count);
    const std::vector<std::string> find = {"find", root, "-mindepth", "1", "-maxdepth", "1",
                                           "-type", "d"};
    double ours_ms = 0, find_ms = 0;
    size_t listed = 0;
    for (auto _ : state) {
        // One run of each side is thrown away to warm the cache.
        tovimar::bench::run_quiet_ms(find);
        benchmark::DoNotOptimize(tovimar::list_subfolders(root));
        std::vector<double> ours, theirs;
        for (int round = 0; round < kRounds; ++round) {
            theirs.push_back(tovimar::bench::run_quiet_ms(find));
            const Clock::time_point start = Clock::now();
            // The returned list is a temporary that dies in this statement, so freeing it is part
            // of the measured time.
            listed = tovimar::list_subfolders(root)->size();
            ours.push_back(ms_since(start));
        }
        ours_ms = median(ours);
        find_ms = median(theirs);
    }
    std::printf("%zu subfolders: list_subfolders %.1f ms, find -type d %.1f ms\n", count, ours_ms,
                find_ms);
    std::printf("ours / find = %.2f (goal <= 1.5)%s\n", ours_ms / find_ms,
                count == 10000 ? (ours_ms <= 50 ? ", 10,000 ready within 50 ms" : ", 10,000 OVER 50 ms")
                               : "");
    state.counters["ours_ms"] = ours_ms;
    state.counters["find_ms"] = find_ms;
    state.counters["ours_per_find"] = ours_ms / find_ms;
    // A listing that left folders out would look faster than it is, so the count of the last round
    // must match.
    if (listed != count) state.SkipWithError("list_subfolders missed folders");
    std::filesystem::remove_all(root);
}
// The sizes are chosen during static initialization, so TOVIMAR_BENCH_SMALL must be set before the
// program starts.
BENCHMARK(ListSubfoldersAgainstFind)
    ->Arg(small_run() ? 1000 : 10000)
    ->Arg(small_run() ? 2000 : 100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
