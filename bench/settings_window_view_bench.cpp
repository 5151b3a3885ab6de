// The settings window from the "settings" button's press to the end of the
// first paint of the window, on each page (offscreen, the real workspace): the first opening
// builds the page, a re-opening finds it kept. Goals: first opening <= 150 ms on every page,
// re-opening / first opening <= 0.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "offscreen_app.h"
#include "support/temp_data_dir.h"
#include "workspace/settings_window.h"
#include "workspace/ui/story_workspace.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

// Press to painted: what the "settings" button's press runs, the refresh it queues, then one
// synchronous paint of the window.
double open_ms(tovimar::StoryWorkspace& workspace, QWidget& window) {
    const Clock::time_point start = Clock::now();
    workspace.update([](tovimar::WorkspaceState& s) {
        tovimar::open_settings_window(s, s.settings_page, tovimar::note_now());
    });
    QWidget* panel = nullptr;
    while (!(panel = window.findChild<QWidget*>("settings-float")) || !panel->isVisible())
        QCoreApplication::processEvents();
    window.repaint();
    return ms_since(start);
}

void close_now(tovimar::StoryWorkspace& workspace) {
    workspace.update(tovimar::close_settings_window);
    workspace.update(tovimar::finish_settings_close);
    QCoreApplication::processEvents();
}

void SettingsWindowOpening(benchmark::State& state) {
    tovimar::bench::offscreen_app();
    const int runs = std::getenv("TOVIMAR_BENCH_SMALL") ? 2 : 15;
    for (auto _ : state) {
        for (uint8_t page = 0; page < 6; ++page) {
            std::vector<double> first, again;
            for (int run = 0; run < runs; ++run) {
                tovimar::testing::TempDataDir data;
                QWidget window;
                window.resize(1440, 900);
                tovimar::StoryWorkspace* workspace = tovimar::build_story_workspace({}, &window);
                auto* layout = new QVBoxLayout(&window);
                layout->addWidget(workspace->view());
                window.show();
                QCoreApplication::processEvents();
                workspace->update([page](tovimar::WorkspaceState& s) { s.settings_page = page; });
                first.push_back(open_ms(*workspace, window));
                close_now(*workspace);
                again.push_back(open_ms(*workspace, window));
                close_now(*workspace);
            }
            const double first_p50 = median(first), again_p50 = median(again);
            std::printf("page %u: first opening %.2f ms (goal <= 150), re-opening %.2f ms, "
                        "re-opening / first = %.2f (goal <= 0.5)\n",
                        page, first_p50, again_p50, again_p50 / first_p50);
            state.counters["first_ms_page_" + std::to_string(page)] = first_p50;
            state.counters["reopen_ratio_page_" + std::to_string(page)] = again_p50 / first_p50;
        }
    }
}
BENCHMARK(SettingsWindowOpening)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
