// One animation frame of the mascot (the frame step, the pose and the paint of its 46 × 29 sprite
// from its ten vector pieces), offscreen, over scripted flights between the home slot and a pane
// with the gestures they play ("takeoff", "land", "cheer") and a "dance" at each end. Frames are
// 16 ms apart on the model's clock; the wall time of each frame's work is measured.
// Goal: p99 at most 2 ms (0.12 of a 16.7 ms frame). TOVIMAR_BENCH_SMALL=1 flies twice.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "offscreen_app.h"
#include "support/temp_data_dir.h"
#include "view/anchor_map.h"
#include "view/live_anchors.h"
#include "view/model/companion_frame.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_motion.h"
#include "view/model/companion_pose.h"
#include "view/ui/mascot_sprite.h"

namespace {

using namespace tovimar;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    size_t paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
using tovimar::bench::Clock;
using tovimar::bench::ms_since;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

void MascotFrame(benchmark::State& state) {
    tovimar::bench::offscreen_app();
    testing::TempDataDir data;
    QWidget window;
    window.resize(1440, 900);
    auto* sprite = new MascotSprite(&window);
    PaintCounter counter;
    sprite->installEventFilter(&counter);
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    record_anchor_bounds("home", {1300, 1336, 890});
    record_anchor_bounds("pane-mid-left", {240, 720, 120});
    replace_live_anchors({"home", "pane-mid-left"});

    const int flights = small_run() ? 2 : 60;
    std::vector<double> frame_ms;
    for (auto _ : state) {
        MonoTime now = MonoTime{} + std::chrono::hours(1);
        CompanionState c = make_companion_state(true, false, true, false, now, 42);
        const auto run_frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                now += std::chrono::milliseconds(16);
                const Clock::time_point start = Clock::now();
                companion_frame_step(c, now);
                const CompanionPose pose = companion_pose(c, now);
                if (c.position) sprite->show_pose(*c.position, pose, c.bank);
                sprite->repaint();
                frame_ms.push_back(ms_since(start));
            }
        };
        run_frames(2);
        for (int f = 0; f < flights; ++f) {
            CompanionMessage m;
            m.kind = ToastKind::Ok;
            m.gesture = "cheer";
            m.text = "Copied";
            m.target = f % 2 == 0 ? PerchTarget::pane("mid-left") : PerchTarget::home();
            companion_dismiss_bubble(c, now);
            companion_notify(c, m, false, now);
            run_frames(90);  // the flight (at most 1150 ms), the landing and the cheer
            companion_play_gesture(c, "dance", now);
            run_frames(85);
        }
    }
    const double p50 = percentile(frame_ms, 0.5);
    const double p99 = percentile(frame_ms, 0.99);
    std::printf("mascot frame (step + pose + sprite paint), %zu frames (%zu painted): p50 %.3f ms, p99 %.3f ms "
                "(goal <= 2; %.3f of a 16.7 ms frame, goal <= 0.12)\n",
                frame_ms.size(), counter.paints, p50, p99, p99 / 16.7);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
}
BENCHMARK(MascotFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
