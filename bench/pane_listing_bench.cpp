// Listing a large folder against GNU `ls -l` (which also stats and sorts every entry), and
// re-sorting the listed rows in each order against the listing itself. Full size: 100,000 files;
// TOVIMAR_BENCH_SMALL=1 uses 2,000 so that the run stays a quick check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "pane/list_directory.h"
#include "pane/listing_sort.h"
#include "quiet_child.h"

namespace {

using tovimar::PaneEntry;
using tovimar::SortMode;
using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

constexpr int kRounds = 5;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Mixed case, digits and non-ASCII names, and a few hundred folders.
std::string make_folder(size_t files, size_t folders) {
    std::string root = std::filesystem::temp_directory_path() / "tovimar-listing-XXXXXX";
    if (!::mkdtemp(root.data())) std::abort();
    const char* stems[] = {"Report", "photo", "Ärger", "naïve", "ΣΟΦΙΑ", "data", "IMG_", "zeta"};
    for (size_t i = 0; i < folders; ++i) {
        ::mkdir((root + "/Folder " + std::to_string(i)).c_str(), 0755);
    }
    for (size_t i = 0; i < files; ++i) {
        const std::string name = std::string(stems[i % 8]) + std::to_string(i * 7919 % 100003) +
                                 (i % 3 ? ".txt" : ".JPG");
        const int fd = ::open((root + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    return root;
}

// `ls -l` with its output going to /dev/null, timed from start to exit.
double time_ls(const std::string& folder) {
    return tovimar::bench::run_quiet_ms({"ls", "-l", "--", folder});
}

std::vector<PaneEntry> list_and_sort(const std::string& folder) {
    std::vector<PaneEntry> rows = tovimar::list_directory(folder, true, true);
    tovimar::sort_listing_entries(rows, SortMode::name, true, true, false);
    return rows;
}

void ListingAgainstLs(benchmark::State& state) {
    const size_t files = small_run() ? 2000 : 100000;
    const size_t folders = small_run() ? 20 : 300;
    const std::string folder = make_folder(files, folders);
    double ls_ms = 0, ours_ms = 0, worst_resort_ms = 0;
    for (auto _ : state) {
        time_ls(folder);  // warm the caches
        benchmark::DoNotOptimize(list_and_sort(folder));
        std::vector<double> ls_times, our_times;
        std::vector<PaneEntry> rows;
        for (int round = 0; round < kRounds; ++round) {
            ls_times.push_back(time_ls(folder));
            const Clock::time_point start = Clock::now();
            rows = list_and_sort(folder);
            our_times.push_back(ms_since(start));
        }
        ls_ms = median(ls_times);
        ours_ms = median(our_times);
        std::printf("%zu entries: ls -l median %.1f ms, list + sort median %.1f ms\n", rows.size(),
                    ls_ms, ours_ms);
        for (int mode = 0; mode <= 6; ++mode) {
            std::vector<double> times;
            for (int round = 0; round < kRounds; ++round) {
                const Clock::time_point start = Clock::now();
                tovimar::sort_listing_entries(rows, static_cast<SortMode>(mode), round % 2 == 0,
                                              true, false);
                times.push_back(ms_since(start));
            }
            const double m = median(times);
            worst_resort_ms = std::max(worst_resort_ms, m);
            std::printf("  re-sort in mode %d: median %.1f ms\n", mode, m);
        }
        std::printf(
            "ours / ls -l = %.2f (goal <= 1.0); slowest re-sort / list + sort = %.2f "
            "(goal < 0.1)\n",
            ours_ms / ls_ms, worst_resort_ms / ours_ms);
    }
    state.counters["ls_ms"] = ls_ms;
    state.counters["list_sort_ms"] = ours_ms;
    state.counters["ours_per_ls"] = ours_ms / ls_ms;
    state.counters["resort_per_list"] = worst_resort_ms / ours_ms;
    std::filesystem::remove_all(folder);
}
BENCHMARK(ListingAgainstLs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
