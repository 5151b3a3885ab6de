// A switch of colour mode (the kit theme set, then the palette, roles and style sheet; the saving
// of the settings left out) in the real
// workspace at 1440 x 900, timed to the end of the next repaint: with two panes listing 100,000
// rows each and with two empty panes (offscreen). Median of ten switches each; goals: at most
// 100 ms, and the 100,000-row time at most 1.2 times the empty-pane time.
// TOVIMAR_BENCH_SMALL=1 lists 2,000 rows and switches three times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_timing.h"
#include "pane/pane_navigation.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/ui/kit_theme_mode.h"
#include "workspace/ui/story_workspace.h"

namespace {

using namespace tovimar;
using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

QApplication& app() {
    static int argc = 1;
    static char name[] = "theme_switch_view_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the process ends with the workspace's input devices still registered.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

void fill_folder(const std::string& folder, size_t files) {
    for (size_t i = 0; i < files; ++i) {
        const std::string path = folder + "/file-" + std::to_string(i) + ".txt";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

size_t listed_rows(const StoryWorkspace& workspace) {
    const CenterShell& shell = *workspace.state().center_shell;
    size_t least = SIZE_MAX;
    for (const PanePtr& pane : {shell.left_slot, shell.right_slot}) {
        least = std::min(least, pane ? pane->listing.rows.size() : 0);
    }
    return least;
}

// Median milliseconds from a mode switch to the end of the repaint that shows it.
double switch_ms(const std::string& folder, size_t rows, int switches) {
    testing::TempDataDir data;
    QWidget window;
    window.resize(1440, 900);
    StoryWorkspace* workspace = build_story_workspace({}, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(workspace->view());
    window.show();
    workspace->update([&](WorkspaceState& s) {
        for (const PanePtr& pane : {s.center_shell->left_slot, s.center_shell->right_slot}) {
            if (pane) navigate_pane(*pane, folder);
        }
    });
    const Clock::time_point listing = Clock::now();
    while (listed_rows(*workspace) < rows && ms_since(listing) < 120'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    window.repaint();
    std::vector<double> times;
    for (int i = 0; i < switches; ++i) {
        const Clock::time_point start = Clock::now();
        workspace->update([](WorkspaceState& s) {
            s.theme_mode = s.theme_mode == "dark" ? "light" : "dark";
            s.current_settings.appearance = s.theme_mode;
            apply_kit_theme_mode(s.current_settings, s.theme_mode);
        });
        QCoreApplication::processEvents();
        window.repaint();
        times.push_back(ms_since(start));
    }
    return median(times);
}

void ThemeSwitch(benchmark::State& state) {
    app();
    const size_t rows = small_run() ? 2'000 : 100'000;
    const int switches = small_run() ? 3 : 10;
    testing::TempDir full;
    testing::TempDir empty;
    fill_folder(full.path(), rows);
    for (auto _ : state) {
        const double listed = switch_ms(full.path(), rows, switches);
        const double bare = switch_ms(empty.path(), 0, switches);
        std::printf("mode switch to repaint: %zu rows per pane %.1f ms, empty panes %.1f ms "
                    "(goal <= 100), ratio %.2f (goal <= 1.2)\n",
                    rows, listed, bare, listed / bare);
        state.counters["listed_ms"] = listed;
        state.counters["empty_ms"] = bare;
        state.counters["ratio"] = listed / bare;
    }
}
BENCHMARK(ThemeSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
