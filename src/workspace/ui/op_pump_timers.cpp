#include "workspace/ui/op_pump_timers.h"

#include <QPointer>

#include "app/dds_drop.h"
#include "data/app_log.h"
#include "data/data_paths.h"
#include "platform/fs.h"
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

// The drop folder this run reads, cleared of orders left from earlier runs; "" when the folder
// cannot be trusted, so that only datagrams serve.
std::string checked_drop_dir() {
    const std::string folder = dds_drop_dir();
    if (!is_folder_on_disk(folder)) return folder;
    if (std::optional<std::string> problem = drop_folder_problem(folder)) {
        log_line("bus", "drop files refused: " + *problem);
        return {};
    }
    if (const size_t stale = remove_stale_drop_files(folder, process_start_unix_ns())) {
        log_line("bus", "removed " + std::to_string(stale) + " drop file(s) left from before");
    }
    return folder;
}

}  // namespace

void start_op_pump_timers(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> self(&workspace);
    const std::string drop_dir = checked_drop_dir();
    start_repeating_task(&workspace, kPumpMs, [self, drop_dir] {
        if (!self || !self->view()) return;
        const PumpWindow window = pump_window_for(self->view()->window());
        bool handled = false;
        self->update_local([&](WorkspaceState& s) {
            DdsInbox* inbox = s.dds_listener ? &s.dds_listener->inbox() : nullptr;
            handled = run_op_pump(s, BusSources{inbox, drop_dir}, window, note_now());
        });
        if (handled) self->update([](WorkspaceState&) {});  // an idle run redraws nothing
    });
    QObject::connect(&workspace, &StoryWorkspace::refreshed, &workspace,
                     [self] { ensure_notification_timer(self); });
}

}  // namespace tovimar
