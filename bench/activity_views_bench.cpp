// The views of tasks and notifications under a long session, offscreen: 10,000 tasks (500 at
// the small size) begun and ended in turn as done, failed and cancelled, each with a finished
// operation and a toast, through the real activity list and notifications of a real workspace
// whose status bar, open Activity popover, toast stack and open bottom dock sync after each.
// Goals: finished tasks never above 40, history 128, toasts 4; RSS at the end ÷ RSS at a tenth
// ≤ 1.05; mean sync time at the end ÷ near the 100th ≤ 1.5. Then a bottom-dock sync showing a
// search pane of 50,000 hits whose results change each time: p99 ≤ 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <vector>

#include "bench_timing.h"
#include "offscreen_app.h"
#include "pane/pane_navigation.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "view/ui/bottom_dock_panel.h"
#include "workspace/ui/story_workspace.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::ms_since;

size_t task_count() { return std::getenv("TOVIMAR_BENCH_SMALL") ? 500 : 10000; }

QApplication& app() { return tovimar::bench::offscreen_app(); }

double rss_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

double mean(const std::vector<double>& values, size_t from, size_t count) {
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from),
                           values.begin() + static_cast<std::ptrdiff_t>(from + count), 0.0) /
           static_cast<double>(count);
}

double p99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

struct Window {
    Window() {
        window.resize(1440, 900);
        workspace = tovimar::build_story_workspace(tovimar::WorkspaceStart{}, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(workspace->view());
        // The panes move to an empty folder: the size walk of the first drive would run beside
        // the timings.
        workspace->update([this](tovimar::WorkspaceState& s) {
            for (const char* id : {"mid-left", "mid-right"}) {
                tovimar::navigate_pane(*s.center_shell->pane_entity_by_id(id), quiet.path());
            }
        });
        window.show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    tovimar::testing::TempDataDir data;
    tovimar::testing::TempDir quiet;
    QWidget window;
    tovimar::StoryWorkspace* workspace = nullptr;
};

void TasksAndNotifications(benchmark::State& state) {
    app();
    Window w;
    w.workspace->update([](tovimar::WorkspaceState& s) {
        s.activity_open = true;
        tovimar::defer_layout_change(s);  // the bottom dock opens
    });
    w.settle();
    const size_t n = task_count();
    std::vector<double> syncs;
    double rss_tenth = 0;
    size_t most_finished = 0, most_history = 0, most_toasts = 0;
    for (auto _ : state) {
        for (size_t i = 1; i <= n; ++i) {
            w.workspace->update([i](tovimar::WorkspaceState& s) {
                const tovimar::NoteNow now = tovimar::note_now();
                const tovimar::TaskNotify notify{s.activity_open, true};
                const uint64_t id = s.activity.begin_task("copy", "task " + std::to_string(i), 4);
                switch (i % 3) {
                    case 0:
                        s.activity.finish_task(id, s.notes, notify, now);
                        break;
                    case 1:
                        s.activity.fail_task(id, "disk full", s.notes, notify, now);
                        break;
                    default:
                        s.activity.cancel_task(id);
                        break;
                }
                s.notes.record_finished_op("copied " + std::to_string(i), "", true,
                                           s.activity_open, now);
                s.notes.push_toast(tovimar::ToastKind::Ok, "copied", "", now);
            });
            const Clock::time_point start = Clock::now();
            QCoreApplication::processEvents();
            syncs.push_back(ms_since(start));
            const tovimar::WorkspaceState& s = w.workspace->state();
            size_t finished = 0;
            for (const tovimar::BackgroundTask& t : s.activity.tasks())
                finished += t.state != tovimar::TaskState::Running;
            most_finished = std::max(most_finished, finished);
            most_history = std::max(most_history, s.notes.history().size());
            most_toasts = std::max(most_toasts, s.notes.toasts().size());
            if (i == n / 10) rss_tenth = rss_kib();
        }
    }
    const double rss_end = rss_kib();
    state.counters["finished_tasks_max"] = static_cast<double>(most_finished);
    state.counters["history_max"] = static_cast<double>(most_history);
    state.counters["toasts_max"] = static_cast<double>(most_toasts);
    state.counters["rss_end_per_tenth"] = rss_end / rss_tenth;
    const size_t window = std::min<size_t>(50, n / 10);
    state.counters["sync_end_per_100th"] =
        mean(syncs, n - window, window) / mean(syncs, 100 - window / 2, window);
    if (most_finished > 40 || most_history > 128 || most_toasts > 4) {
        state.SkipWithError("a list outgrew its cap");
    }
}
BENCHMARK(TasksAndNotifications)->Iterations(1)->Unit(benchmark::kMillisecond);

void BottomDockWithManyHits(benchmark::State& state) {
    app();
    Window w;
    tovimar::PanePtr pane;
    w.workspace->update([&](tovimar::WorkspaceState& s) {
        pane = s.center_shell->pane_entity_by_id("mid-right");
        pane->location.source = tovimar::SearchResultsSource{"report", std::nullopt};
        for (size_t i = 0; i < 50000; ++i) {
            pane->listing.search_hits.push_back(
                {"/data/folder" + std::to_string(i % 97) + "/report-" + std::to_string(i) + ".txt",
                 false, i * 13});
        }
        tovimar::defer_layout_change(s);
    });
    w.settle();
    auto* dock = w.window.findChild<tovimar::BottomDockPanel*>("bottom-dock");
    auto* tab = w.window.findChild<QAbstractButton*>("bd-tab-1");
    if (!dock || !tab) return state.SkipWithError("no bottom dock");
    tab->click();
    std::vector<double> times;
    for (auto _ : state) {
        for (int round = 0; round < 200; ++round) {
            ++pane->work.search_generation;  // new results each time
            const Clock::time_point start = Clock::now();
            dock->sync();
            QCoreApplication::processEvents();  // the list lays out and paints what shows
            times.push_back(ms_since(start));
        }
    }
    state.counters["sync_p99_ms"] = p99(times);
}
BENCHMARK(BottomDockWithManyHits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
