// Listing a large folder against GNU `ls -l` (which also stats and sorts every entry), and
// re-sorting the listed rows in each order against the listing itself. Full size: 100,000 files;
// TOVIMAR_BENCH_SMALL=1 uses 2,000 so that the run stays a quick check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.h"
#include "pane/list_directory.h"
#include "pane/listing_sort.h"
#include "pane/pane_rows.h"
#include "pane/rows_shaping.h"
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

// As a pane reads a folder and shows it: entries in the reader's name order, then the order of
// the rows by name with folders first.
std::vector<PaneEntry> list_and_sort(const std::string& folder) {
    std::vector<PaneEntry> rows = tovimar::list_directory(folder, true, false);
    benchmark::DoNotOptimize(tovimar::shape_rows(rows, tovimar::RowsShape{}, true));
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
                // A pane's sort change: the rows' order made again, the entries untouched.
                const tovimar::RowsShape shape{.sort_mode = static_cast<SortMode>(mode),
                                               .ascending = round % 2 == 0};
                benchmark::DoNotOptimize(tovimar::shape_rows(rows, shape, true));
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

// Numbered empty files in a fresh folder under /dev/shm (a tmpfs), so that the disk is not timed.
std::string make_flat_folder(size_t files) {
    std::string root = "/dev/shm/tovimar-scale-XXXXXX";
    if (!::mkdtemp(root.data())) std::abort();
    for (size_t i = 0; i < files; ++i) {
        const std::string name = (i % 5 ? "Photo " : "data_") + std::to_string(i * 7919 % files) +
                                 (i % 3 ? ".jpg" : ".TXT");
        const int fd = ::open((root + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    return root;
}

// Heap in use, large blocks (which malloc maps on their own) included.
size_t heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct ScaleStep {
    size_t entries = 0;
    double list_ms = 0;  // the listing job and the shaping of its rows, as a pane gets them
    double find_ms = 0;  // readdir plus one stat per entry: the floor
};

// A pane whose jobs are run right here, timed one by one.
struct TimedPane {
    std::vector<tovimar::RowsShapingRequest> shaping;
    tovimar::MidColumnPanel pane;

    explicit TimedPane(const std::string& folder) {
        tovimar::PaneJobs jobs;
        jobs.list_local = [this](tovimar::LocalListingRequest request) {
            tovimar::apply_local_listing(pane, tovimar::run_local_listing(request));
        };
        jobs.shape_rows = [this](tovimar::RowsShapingRequest request) {
            shaping.push_back(std::move(request));
        };
        pane = tovimar::new_mid_column_panel("mid-left", std::make_shared<tovimar::PaneSelection>(),
                                             std::move(jobs), {folder + "/"});
        pane.location.current_location = folder + "/";
    }
    // The pending shaping job on this thread, then its rows installed; gives the install time.
    double finish_shaping() {
        if (shaping.empty()) return 0;
        tovimar::ShapedRows shaped = tovimar::run_rows_shaping(shaping.back());
        shaping.clear();
        const Clock::time_point start = Clock::now();
        tovimar::apply_shaped_rows(pane, std::move(shaped));
        return ms_since(start);
    }
};

struct ChangeTimes {
    double ui_ms = 0;      // the rebuild and the install of the rows
    double worker_ms = 0;  // the shaping job's body, when one was asked for
    bool off_thread = false;
};

// A change of the pane's settings, timed as the pane meets it.
ChangeTimes time_change(TimedPane& timed) {
    ChangeTimes times;
    Clock::time_point start = Clock::now();
    tovimar::rebuild_pane_rows(timed.pane);
    times.ui_ms = ms_since(start);
    times.off_thread = !timed.shaping.empty();
    if (times.off_thread) {
        start = Clock::now();
        tovimar::ShapedRows shaped = tovimar::run_rows_shaping(timed.shaping.back());
        timed.shaping.clear();
        times.worker_ms = ms_since(start);
        start = Clock::now();
        tovimar::apply_shaped_rows(timed.pane, std::move(shaped));
        times.ui_ms += ms_since(start);
    }
    return times;
}

// List + sort of 10k, 100k and 1M entries against find's floor, the growth per 10x, then at the
// largest size a sort change and a filter keystroke (worker time and UI-thread time apart) and
// the heap bytes per row a pane holds (listing cache and rows).
void ScaleToAMillion(benchmark::State& state) {
    const std::vector<size_t> sizes = small_run() ? std::vector<size_t>{1000, 10000}
                                                  : std::vector<size_t>{10000, 100000, 1000000};
    for (auto _ : state) {
        std::printf("nproc %u, load average %s", std::thread::hardware_concurrency(),
                    tovimar::bench::load_average().c_str());
        std::vector<ScaleStep> steps;
        for (const size_t size : sizes) {
            const std::string folder = make_flat_folder(size);
            ScaleStep step{size};
            std::vector<double> ours, floor;
            for (int round = 0; round < 3; ++round) {
                floor.push_back(tovimar::bench::run_quiet_ms(
                    {"find", folder, "-maxdepth", "1", "-printf", "%s %T@\n"}));
                const Clock::time_point start = Clock::now();
                TimedPane timed(folder);
                tovimar::rebuild_pane_rows(timed.pane);
                timed.finish_shaping();
                ours.push_back(ms_since(start));
            }
            step.list_ms = median(ours);
            step.find_ms = median(floor);
            std::printf("%8zu entries: list + sort %.1f ms, find %.1f ms, ours / find = %.2f%s\n",
                        size, step.list_ms, step.find_ms, step.list_ms / step.find_ms,
                        size == sizes.back() ? " (goal <= 1.5)" : "");
            if (!steps.empty()) {
                std::printf("          growth from %zu: %.1fx (goal <= 11x per 10x)\n",
                            steps.back().entries, step.list_ms / steps.back().list_ms);
            }
            steps.push_back(step);
            if (size == sizes.back()) {
                const size_t heap_before = heap_bytes();
                TimedPane timed(folder);
                tovimar::rebuild_pane_rows(timed.pane);
                timed.finish_shaping();
                const size_t rows = timed.pane.listing.rows.size();
                const double per_row = double(heap_bytes() - heap_before) / double(rows);
                std::printf("memory: %.0f heap bytes per row (goal <= 250)\n", per_row);
                state.counters["bytes_per_row"] = per_row;

                timed.pane.view.sort_mode = SortMode::size;
                const ChangeTimes sort = time_change(timed);
                timed.pane.select.filter_text = "photo 1";
                const ChangeTimes filter = time_change(timed);
                std::printf(
                    "sort change by size: %.1f ms off the UI thread (%s), %.1f ms on it "
                    "(goal <= 150 in all)\n",
                    sort.worker_ms, sort.off_thread ? "yes" : "NO", sort.ui_ms);
                std::printf(
                    "filter keystroke: %.1f ms off the UI thread (%s), %.1f ms on it "
                    "(goal <= 50 in all)\n",
                    filter.worker_ms, filter.off_thread ? "yes" : "NO", filter.ui_ms);
                state.counters["sort_ms"] = sort.worker_ms + sort.ui_ms;
                state.counters["filter_ms"] = filter.worker_ms + filter.ui_ms;
            }
            std::filesystem::remove_all(folder);
        }
        state.counters["ours_per_find"] = steps.back().list_ms / steps.back().find_ms;
    }
}
BENCHMARK(ScaleToAMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
