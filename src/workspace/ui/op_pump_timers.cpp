#include "workspace/ui/op_pump_timers.h"

#include <QPointer>

#include "app/dds_drop.h"
#include "data/app_log.h"
#include "data/data_paths.h"
#include "data/ui_wake.h"
#include "kit/ui_wake_relay.h"
#include "platform/dir_watch.h"
#include "platform/process_start.h"
#include "workspace/op_pump_run.h"
#include "workspace/toast_ageing.h"
#include "workspace/ui/pump_window.h"
#include "workspace/ui/root_timers.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kPumpMs = 300;
constexpr int kToastTickMs = 100;

void age_toasts_later(QPointer<StoryWorkspace> workspace) {
    start_single_task(workspace, kToastTickMs, [workspace] {
        if (!workspace) return;
        bool more = false;
        workspace->update(
            [&more](WorkspaceState& s) { more = toast_ageing_tick(s, note_now().mono); });
        if (more) age_toasts_later(workspace);
    });
}

// Any change may have raised a toast: the ageing loop starts unless it runs.
void ensure_notification_timer(QPointer<StoryWorkspace> workspace) {
    bool start = false;
    workspace->update_local([&start](WorkspaceState& s) { start = claim_toast_ageing(s); });
    if (start) age_toasts_later(workspace);
}

// The drop folder this run reads, made when missing and cleared of orders left from earlier
// runs; "" when the folder cannot be trusted, so that only datagrams serve.
std::string checked_drop_dir() {
    const std::string folder = ensure_dds_drop_dir();
    if (std::optional<std::string> problem = drop_folder_problem(folder)) {
        log_line("bus", "drop files refused: " + *problem);
        return {};
    }
    if (const size_t stale = remove_stale_drop_files(folder, process_start_unix_ns())) {
        log_line("bus", "removed " + std::to_string(stale) + " drop file(s) left from before");
    }
    return folder;
}

// Tells whether files may have arrived in the drop folder since the last question; its watch
// wakes the pump. Without a live watch every question says yes.
class DropFolderChanges {
public:
    explicit DropFolderChanges(const std::string& folder) {
        if (folder.empty()) return;
        Result<DirWatch> watch = spawn_waking_dir_watch(folder, [] { wake_ui(UiWakeTopic::pump); });
        if (watch) watch_ = std::make_shared<DirWatch>(std::move(watch).value());
    }
    bool watched() const { return watch_ && !watch_->ended(); }
    std::function<bool()> question() {
        if (!watch_) return {};
        // The first question says yes: files may have come before the watch started.
        return [watch = watch_, seen = std::optional<uint64_t>()]() mutable {
            const uint64_t now = watch->change_count();
            if (seen == now && !watch->ended()) return false;
            seen = now;
            return true;
        };
    }

private:
    std::shared_ptr<DirWatch> watch_;
};

// Whether a pump run can find anything without a wake: an overlay read is outstanding or the
// drop folder is not watched.
bool pump_must_poll(const WorkspaceState& s, const DropFolderChanges& drops, bool drop_dir) {
    return s.spotter_listing || s.recent_dirs_listing || (drop_dir && !drops.watched());
}

}  // namespace

void start_op_pump_timers(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> self(&workspace);
    const std::string drop_dir = checked_drop_dir();
    auto drops = std::make_shared<DropFolderChanges>(drop_dir);
    // Runs every 300 ms while there is news, and sleeps after a run that found none until a
    // worker, the bus listener or the drop folder's watch wakes it.
    auto* pump = new QTimer(&workspace);
    pump->setInterval(kPumpMs);
    const BusSources sources{nullptr, drop_dir, drops->question()};
    QObject::connect(pump, &QTimer::timeout, &workspace, [self, sources, drops, pump] {
        if (!self || !self->view()) return;
        const PumpWindow window = pump_window_for(self->view()->window());
        bool handled = false;
        bool poll = true;
        self->update_local([&](WorkspaceState& s) {
            BusSources bus = sources;
            bus.inbox = s.dds_listener ? &s.dds_listener->inbox() : nullptr;
            handled = run_op_pump(s, bus, window, note_now());
            poll = pump_must_poll(s, *drops, !bus.drop_dir.empty());
        });
        if (!handled && !poll) pump->stop();
        if (handled) self->update([](WorkspaceState&) {});  // an idle run redraws nothing
    });
    const auto wake = [pump] {
        if (!pump->isActive()) pump->start();
    };
    QObject::connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, pump,
                     [wake](UiWakeTopic topic) {
                         if (topic == UiWakeTopic::pump) wake();
                     });
    // An overlay read started by the user is taken by the pump.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, pump, [self, drops, drop_dir, wake] {
        if (self && pump_must_poll(self->state(), *drops, !drop_dir.empty())) wake();
    });
    pump->start();
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace,
                     [self] { ensure_notification_timer(self); });
}

}  // namespace tovimar
