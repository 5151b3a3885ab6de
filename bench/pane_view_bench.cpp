// Scrolling a pane view page by page from the top to the bottom of its list,
// rendering each step into an image, over 100,000 rows and over 100 rows
// (offscreen). Reports the median and worst time per step, their ratio between
// the two sizes and the memory the view added. TOVIMAR_BENCH_SMALL=1 uses 2,000
// rows instead of 100,000.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/memory_sampler.h"
#include "data/text_format.h"
#include "offscreen_app.h"
#include "pane/mid_column_panel.h"
#include "pane/pane_rows.h"
#include "pane/ui/pane_view.h"
#include "platform/fs.h"

namespace {

using namespace tovimar;

double thread_cpu_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

uint64_t rss_mib() {
    const auto status = read_whole_file("/proc/self/status");
    if (!status) return 0;
    const auto sample = parse_memory_status(*status);
    return sample ? sample->working_set_mib : 0;
}

std::vector<PaneEntry> make_rows(size_t count) {
    const char* stems[] = {"Report", "photo", "Ärger", "naïve", "ΣΟΦΙΑ", "data", "IMG_", "zeta"};
    const char* exts[] = {".txt", ".JPG", ".tar.gz", ".md", ""};
    std::vector<PaneEntry> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = std::string(stems[i % 8]) + std::to_string(i) + exts[i % 5];
        PaneEntry row = make_pane_entry(name, "/bench/" + name, i * 7919 % 50'000'000, i % 50 == 0);
        row.modified = kUnixEpochFiletime + (1'700'000'000ULL + i * 60) * 10'000'000ULL;
        rows.push_back(std::move(row));
    }
    return rows;
}

struct ScrollRun {
    double median_ms = 0;
    double worst_ms = 0;
    size_t steps = 0;
    uint64_t view_mib = 0;
};

std::map<size_t, ScrollRun> runs;

ScrollRun scroll_through(size_t row_count, int passes) {
    tovimar::bench::offscreen_app();
    auto model = std::make_shared<PaneSelection>();
    auto pane = std::make_shared<MidColumnPanel>();
    pane->id = "mid-left";
    pane->pane_selection = model;
    pane->location.current_location = "/bench/";
    pane->listing.local.folder = "/bench/";
    pane->listing.local.stale = false;
    pane->listing.local.entries = std::make_shared<std::vector<PaneEntry>>(make_rows(row_count));
    model->set_active_pane("mid-left");
    rebuild_pane_rows(*pane);  // sorted and filtered once, as the program does
    pane->select.cursor = PaneItemRef{pane->listing.rows[1].path(), false};

    const uint64_t before = rss_mib();
    auto view = std::make_unique<PaneView>(pane, model, nullptr);
    view->resize(900, 700);
    view->show();
    view->sync();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);  // fonts and icons are loaded on the first frame
    QScrollBar* bar = view->list()->scroll_bar();
    std::vector<double> steps;
    for (int pass = 0; pass < passes; ++pass) {
        for (int value = 0;; value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            const double start = thread_cpu_ms();
            QPainter painter(&image);
            view->render(&painter);
            painter.end();
            steps.push_back(thread_cpu_ms() - start);
            if (value >= bar->maximum()) break;
        }
    }
    ScrollRun run;
    run.view_mib = rss_mib() - std::min(before, rss_mib());
    run.steps = steps.size();
    std::sort(steps.begin(), steps.end());
    run.median_ms = steps[steps.size() / 2];
    run.worst_ms = steps.back();
    return run;
}

void report(benchmark::State& state, const ScrollRun& run) {
    state.counters["median_ms"] = run.median_ms;
    state.counters["worst_ms"] = run.worst_ms;
    state.counters["steps"] = double(run.steps);
    state.counters["view_MiB"] = double(run.view_mib);
}

void BM_ScrollSmallFolder(benchmark::State& state) {
    scroll_through(100, 1);  // what the first view of the process loads stays out of the numbers
    for (auto _ : state) runs[100] = scroll_through(100, small_run() ? 20 : 200);
    report(state, runs[100]);
}
BENCHMARK(BM_ScrollSmallFolder)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScrollLargeFolder(benchmark::State& state) {
    const size_t rows = small_run() ? 2'000 : 100'000;
    for (auto _ : state) runs[rows] = scroll_through(rows, 1);
    report(state, runs[rows]);
}
BENCHMARK(BM_ScrollLargeFolder)->Iterations(1)->Unit(benchmark::kMillisecond);

// The goal: median step ratio ≤ 1.5, every step under 16 ms, no memory growth
// with rows.
void BM_LargeOverSmall(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runs.size());
    const ScrollRun& large = runs.rbegin()->second;
    const ScrollRun& small = runs.begin()->second;
    state.counters["median_ratio"] = large.median_ms / std::max(small.median_ms, 1e-6);
    state.counters["worst_ms"] = std::max(large.worst_ms, small.worst_ms);
    state.counters["view_MiB_growth"] = double(large.view_mib) - double(small.view_mib);
}
BENCHMARK(BM_LargeOverSmall)->Iterations(1);

}  // namespace
