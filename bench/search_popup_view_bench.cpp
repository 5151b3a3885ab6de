// The search popup from keystroke to applied rows (offscreen, the real indexer) against
// `plocate -l 300` on the same tree: bench/indexer_vs_plocate.sh runs it as root against the
// 1,000,000-entry loop image (TOVIMAR_INDEXER_BENCH_ROOT and _DB, the service already ready).
// Without them it says it was skipped. Each run types the needle into the open popup, scoped to
// the tree's folder, and waits until the popup holds the rows; p50 of 30 runs per needle.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "commands/search_popup_commands.h"
#include "offscreen_app.h"
#include "pane/pane_navigation.h"
#include "quiet_child.h"
#include "support/temp_data_dir.h"
#include "workspace/ui/story_workspace.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Types `needle` into a freshly opened popup and waits for its rows; the milliseconds taken.
double keystroke_to_rows_ms(tovimar::StoryWorkspace& workspace, const std::string& needle,
                            size_t& rows) {
    workspace.update([](tovimar::WorkspaceState& s) {
        tovimar::open_search_popup(s);
        tovimar::set_search_scope_mode(s, tovimar::SearchScopeMode::current_folder);
    });
    // The opened popup is drawn before the clock starts, as it is before anyone types.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* input = workspace.view()->window()->findChild<QLineEdit*>("search_input");
    const Clock::time_point start = Clock::now();
    input->setText(QString::fromStdString(needle));
    const tovimar::SearchPopupState& popup = workspace.state().search_popup;
    while (popup.searching || !popup.source_label) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    const double ms = ms_since(start);
    rows = popup.rows.size();
    return ms;
}

void PopupAgainstPlocate(benchmark::State& state) {
    const std::string root = env("TOVIMAR_INDEXER_BENCH_ROOT");
    const std::string db = env("TOVIMAR_INDEXER_BENCH_DB");
    if (root.empty() || db.empty()) {
        std::printf("skipped: run bench/indexer_vs_plocate.sh as root for the popup figures\n");
        for (auto _ : state) {
        }
        return;
    }
    tovimar::bench::offscreen_app();
    tovimar::testing::TempDataDir data;
    QWidget window;
    window.resize(1440, 900);
    tovimar::StoryWorkspace* workspace = tovimar::build_story_workspace({}, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(workspace->view());
    window.show();
    workspace->update([&root](tovimar::WorkspaceState& s) {
        if (tovimar::PanePtr pane = s.center_shell->pane_entity_by_id(s.pane_selection->active_pane_id)) {
            tovimar::navigate_pane(*pane, root);
        }
    });
    const int runs = std::getenv("TOVIMAR_BENCH_SMALL") ? 3 : 30;
    for (auto _ : state) {
        for (const char* needle : {"qz7x", "a_.", "__", "e", "\xc3\xa9"}) {
            std::vector<double> ours, theirs;
            size_t rows = 0;
            const std::vector<std::string> plocate = {"plocate", "-l", "300", "-d", db, needle};
            keystroke_to_rows_ms(*workspace, needle, rows);  // warm-up
            for (int run = 0; run < runs; ++run) {
                ours.push_back(keystroke_to_rows_ms(*workspace, needle, rows));
                theirs.push_back(tovimar::bench::run_quiet_ms(plocate));
            }
            const double ours_p50 = median(ours), plocate_p50 = median(theirs);
            std::printf("needle %-8s: popup %.2f ms (%zu rows), plocate -l 300 %.2f ms: "
                        "popup / plocate = %.2f (goal < 1)\n",
                        ("\"" + std::string(needle) + "\"").c_str(), ours_p50, rows, plocate_p50,
                        ours_p50 / plocate_p50);
            state.counters[std::string("popup_per_plocate_") + needle] = ours_p50 / plocate_p50;
        }
    }
}
BENCHMARK(PopupAgainstPlocate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
