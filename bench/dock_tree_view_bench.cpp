// The Tree tab's view, offscreen: a press on the chevron of a folder of 10,000 subfolders
// (TOVIMAR_BENCH_SMALL=1: 1,000) until its first rows are painted into an image, against the bare
// `list_subfolders` of the same folder; then a tree of 100,000 open rows (small: 5,000) scrolled
// page by page, each step painted. Warm cache; medians of five rounds.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "bench_timing.h"
#include "left_dock/folder_tree.h"
#include "left_dock/ui/folder_tree_view.h"

namespace {

using Clock = tovimar::TreeClock;
using tovimar::bench::median;
using tovimar::bench::ms_since;
// Drives FolderTree and FolderTreeView by hand, with no window shown and no event loop: the code
// changes the tree, passes it to the view with sync and renders the view into an image, so a timed
// step ends when its pixels are drawn. The first benchmark lists real folders through the tree's
// own listing calls; the second fills the tree in memory and touches no disk. TreeClock's time
// points go straight into ms_since, so they must stay the type steady_clock uses.
constexpr int kRounds = 5;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

QApplication& app() {
    // QApplication keeps references to argc and argv for its whole life, so these are static like
    // the application itself.
    static int argc = 1;
    static char name[] = "dock_tree_view_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

std::string make_folder_of(size_t count) {
    const std::string root = tovimar::bench::make_temp_root("tovimar-dock-view");
    ::mkdir((root + "/big").c_str(), 0755);
    for (size_t i = 0; i < count; ++i) {
        // Starting at 100000 keeps the numbers at six digits (10,000 folders end at d109999), so
        // text order and number order agree.
        if (::mkdir((root + "/big/d" + std::to_string(100000 + i)).c_str(), 0755) != 0) std::abort();
    }
    return root;
}

// render draws at once into the image, whereas update would only queue a paint for an event loop.
void paint(tovimar::FolderTreeView& view, QImage& image) { view.render(&image); }

void ExpandUntilPainted(benchmark::State& state) {
    app();
    const size_t count = small_run() ? 1000 : 10000;
    const std::string root = make_folder_of(count);
    tovimar::FolderTreeView view(nullptr);
    view.resize(280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    double view_ms = 0, bare_ms = 0;
    for (auto _ : state) {
        // An untimed listing warms the cache, so the first bare round is not slower than the rest.
        benchmark::DoNotOptimize(tovimar::list_subfolders(root + "/big"));
        std::vector<double> views, bares;
        for (int round = 0; round < kRounds; ++round) {
            Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(tovimar::list_subfolders(root + "/big"));
            bares.push_back(ms_since(start));

            // A new tree each round, so that no listing from an earlier round is already there
            // when the folder opens.
            tovimar::FolderTree tree;
            tovimar::set_tree_root(tree, root, Clock::now());
            while (tree.rows.size() < 2) tovimar::take_folder_listings(tree, Clock::now());
            // The clock restarts here: listing the root until "big" has its row is preparation,
            // not part of the press.
            start = Clock::now();
            tovimar::toggle_tree_folder(tree, root + "/big", Clock::now());
            // Two rows are the root and "big"; a third means the subfolders have arrived. Yielding
            // when nothing was taken lets the listing get on without adding a fixed sleep to the
            // result.
            while (tree.rows.size() < 3) {
                if (!tovimar::take_folder_listings(tree, Clock::now())) std::this_thread::yield();
            }
            view.sync(tree, "");
            paint(view, image);
            views.push_back(ms_since(start));
        }
        view_ms = median(views);
        bare_ms = median(bares);
    }
    std::printf("%zu subfolders: press to painted rows %.1f ms (goal <= 50), bare list_subfolders %.1f ms\n",
                count, view_ms, bare_ms);
    std::printf("view / bare listing = %.2f (goal <= 1.5)\n", view_ms / bare_ms);
    state.counters["view_ms"] = view_ms;
    state.counters["view_per_bare"] = view_ms / bare_ms;
    std::filesystem::remove_all(root);
}
BENCHMARK(ExpandUntilPainted)->Iterations(1)->Unit(benchmark::kMillisecond);

void ScrollPageByPage(benchmark::State& state) {
    app();
    const size_t count = small_run() ? 5000 : 100000;
    tovimar::FolderTree tree;
    // "/r" need not exist, because its children are entered directly instead of being listed.
    tree.root = "/r";
    tree.expanded = {"/r"};
    auto& children = tree.children["/r"];
    for (size_t i = 0; i < count; ++i) children.push_back({"d" + std::to_string(i), "/r/d" + std::to_string(i)});
    tovimar::flatten_folder_tree("/r", 0, tree.expanded, tree.children, tree.rows);
    // The rows were filled without the tree's own calls, so their version is raised by hand.
    ++tree.rows_version;
    tovimar::FolderTreeView view(nullptr);
    view.resize(280, 900);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.sync(tree, "");
    double step_ms = 0, worst_ms = 0;
    for (auto _ : state) {
        std::vector<double> steps;
        QScrollBar* bar = view.verticalScrollBar();
        // Stops short of the maximum, so the very last position is not painted. There must be more
        // rows than fit the 900-pixel view, or there would be no steps to take a median of.
        for (int value = 0; value < bar->maximum(); value += bar->pageStep()) {
            const Clock::time_point start = Clock::now();
            bar->setValue(value);
            paint(view, image);
            steps.push_back(ms_since(start));
        }
        step_ms = median(steps);
        // One slow page shows here, where the median would hide it.
        worst_ms = *std::max_element(steps.begin(), steps.end());
    }
    std::printf("%zu rows: page step %.2f ms median, %.2f ms worst (goal < 16)\n", count, step_ms, worst_ms);
    state.counters["step_ms"] = step_ms;
    state.counters["worst_ms"] = worst_ms;
}
BENCHMARK(ScrollPageByPage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
