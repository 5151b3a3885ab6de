// UI-thread time of one cursor step in the preview panel (offscreen): the step resolves the item,
// hands reading, rendering and decoding to the preview worker and lays out what comes back.
// Big items (a 1 GiB text, a 100,000-page PDF, a 10-hour video, a 30 MiB PNG) against 1 KiB
// files of the same kinds; prints the median UI-thread milliseconds per step, the big / small
// ratio, and the wall time from the step to the painted first page of the big text.
// TOVIMAR_BENCH_SMALL=1 uses small stand-ins (and the benchmark only checks it still runs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_context.h"
#include "support/preview_fixture_files.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/ui/story_workspace.h"

namespace {

using namespace tovimar;
using Clock = std::chrono::steady_clock;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

double thread_cpu_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "preview_panel_view_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// A text of numbered lines, made `size` bytes long by a sparse tail of line feeds' room.
std::string write_text(const testing::TempDir& dir, const std::string& name, uint64_t size) {
    std::string lines;
    for (int i = 1; lines.size() < std::min<uint64_t>(size, 1 << 20); ++i) {
        lines += "line " + std::to_string(i) + "\n";
    }
    lines.resize(static_cast<size_t>(std::min<uint64_t>(size, lines.size())));
    const std::string path = dir.write(name, lines);
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) std::perror("truncate");
    return path;
}

// Noise compresses badly, so a PNG of `side` x `side` RGB pixels is about 3·side² bytes.
std::string write_noise_png(const testing::TempDir& dir, int side) {
    const std::string path = dir / "noise.png";
    const std::string script =
        "import os,struct,sys,zlib\n"
        "w=h=int(sys.argv[2])\n"
        "rows=b''.join(b'\\0'+os.urandom(3*w) for _ in range(h))\n"
        "c=lambda k,b:struct.pack('>I',len(b))+k+b+struct.pack('>I',zlib.crc32(k+b)&0xffffffff)\n"
        "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+c(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))"
        "+c(b'IDAT',zlib.compress(rows,1))+c(b'IEND',b''))\n";
    const std::string script_path = dir.write("noise.py", script);
    const std::string run = "python3 '" + script_path + "' '" + path + "' " + std::to_string(side);
    if (std::system(run.c_str()) != 0) std::fprintf(stderr, "noise png failed\n");
    return path;
}

struct Panel {
    QApplication& application = app();  // before any widget
    testing::TempDataDir data;
    QWidget window;
    StoryWorkspace* workspace = nullptr;
    Panel() {
        window.resize(1400, 900);
        workspace = build_story_workspace(WorkspaceStart{}, &window);
        (new QVBoxLayout(&window))->addWidget(workspace->view());
        window.show();
        workspace->update([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
        QApplication::processEvents();
    }
    void point_at(const std::string& path) {
        workspace->update([&](WorkspaceState& s) {
            active_pane_entity(s)->select.cursor = PaneItemRef{path, false};
        });
    }
    // Runs the event loop for `ms`, so that worker results arrive and are laid out.
    void settle(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Median UI-thread ms of the step onto `path` and the work its results bring, stepping away to
// `other` in between (not counted).
double median_step_ms(Panel& panel, const std::string& path, const std::string& other, int steps,
                      int settle_ms) {
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        panel.point_at(other);
        panel.settle(settle_ms);
        const double start = thread_cpu_ms();
        panel.point_at(path);
        panel.settle(settle_ms);
        times.push_back(thread_cpu_ms() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double painted_first_page_ms(Panel& panel, const std::string& text, const std::string& other) {
    panel.point_at(other);
    panel.settle(300);
    const auto start = Clock::now();
    panel.point_at(text);
    while (Clock::now() - start < std::chrono::seconds(5)) {
        QApplication::processEvents();
        auto* holder = panel.window.findChild<QWidget*>("preview-text");
        auto* box = holder ? holder->findChild<QPlainTextEdit*>() : nullptr;
        if (box && box->toPlainText().startsWith("line 1\n")) {
            box->repaint();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    return -1;
}

void BM_PreviewCursorStep(benchmark::State& state) {
    Panel panel;
    testing::TempDir dir;
    const bool small = small_run();
    std::vector<std::string> options{"--video-seconds", "3", "--many-pages",
                                     small ? "50" : "100000", "--long-video-seconds",
                                     small ? "20" : "36000"};
    testing::write_preview_fixtures(dir.path(), options);
    struct Pair {
        const char* what;
        std::string big, small_file, other;
    };
    const std::string small_text = write_text(dir, "small.txt", 1024);
    const std::vector<Pair> pairs{
        {"text", write_text(dir, "big.txt", small ? (8u << 20) : (1ull << 30)), small_text,
         dir / "notes.md"},
        {"pdf", dir / "many-pages.pdf", dir / "three-pages.pdf", small_text},
        {"video", dir / "long.mp4", dir / "clip.mp4", small_text},
        {"png", write_noise_png(dir, small ? 200 : 3200), dir / "full-hd.png", small_text},
    };
    const int steps = small ? 1 : 9;
    const int settle_ms = small ? 200 : 1500;
    for (auto _ : state) {
        for (const Pair& pair : pairs) {
            const double big = median_step_ms(panel, pair.big, pair.other, steps, settle_ms);
            const double little = median_step_ms(panel, pair.small_file, pair.other, steps, settle_ms);
            std::printf("%-6s UI-thread ms per step: big %.2f, small %.2f, big/small %.2f\n",
                        pair.what, big, little, little > 0 ? big / little : 0.0);
        }
        std::printf("step to the painted first page of the big text: %.1f ms\n",
                    painted_first_page_ms(panel, pairs[0].big, pairs[0].other));
    }
}
BENCHMARK(BM_PreviewCursorStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
