/*
 * Gives a pane its jobs for folder sizes, path completions and icons by filling in the pane's job
 * slots. The slow reading is done on worker threads, and the answers are applied to the pane
 * later, through a polled channel for sizes and a callback for completions. The jobs live inside
 * the pane, so they refer back to it weakly or not at all; a strong reference would keep the pane
 * alive for good.
 */
#include "pane/ui/pane_runners.h"

#include <QPointer>
#include <QTimer>

#include "data/channel.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/worker_answer.h"
#include "ops/icon_service.h"
#include "ops/shell_icon_cache.h"
#include "pane/folder_size.h"
#include "pane/path_edit.h"
#include "pane/ui/pane_result_poller.h"
#include "platform/folder_bytes_walk.h"
#include "platform/threads.h"

namespace tovimar {

void attach_folder_size_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto totals = std::make_shared<Channel<FolderSizeTotal>>();
    const std::function<void()> poll = poll_pane_results<FolderSizeTotal>(
        pane, owner, kFolderSizePollMs, totals,
        [](MidColumnPanel& target, FolderSizeTotal total) {
            apply_folder_size_total(target, total, PaneClock::now());
        },
        [](const MidColumnPanel& target) { return bool(target.work.folder_size_task); });
    // The walk started last; the ones before it were cancelled by its start. It stops with the
    // view, so a closed pane leaves no walk behind.
    auto latest = std::make_shared<std::shared_ptr<std::atomic<bool>>>();
    QObject::connect(owner, &QObject::destroyed, [latest] {
        if (*latest) (*latest)->store(true);
    });
    pane->jobs.folder_size = [totals, latest, poll](FolderSizeRequest request) {
        *latest = request.cancel;
        // The detached thread holds its own share of the channel and its own request, so it can
        // finish after the pane is gone. The pane id, generation and task travel back with the
        // bytes to tie the total to its request.
        spawn_named_thread("folder-bytes", [totals, request = std::move(request)] {
            const uint64_t bytes = folder_bytes_walk(request.folder, *request.cancel);
            totals->send({request.pane_id, request.generation, request.task, bytes});
        }).detach();
        // The timer stops itself once no size is awaited, so each new walk has to start it again.
        poll();
    };
    // A walk asked for before the runner existed never started: start it now.
    pane->work.folder_size_path.clear();
    start_folder_size(*pane, PaneClock::now());
}

void attach_path_completion_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    std::weak_ptr<MidColumnPanel> weak = pane;
    pane->jobs.complete_path = [weak, owner = QPointer<QObject>(owner)](
                                   PathCompletionRequest request) {
        // The pane is shared and can outlive the view that owns this job; a request made after
        // that is dropped.
        if (!owner) return;
        read_then_answer<PathCompletionAnswer>(
            owner, "path-complete",
            [request = std::move(request)] {
                return PathCompletionAnswer{request.pane_id, request.generation,
                                            path_completions(request.typed, request.base)};
            },
            [weak](PathCompletionAnswer answer) {
                if (const std::shared_ptr<MidColumnPanel> target = weak.lock()) {
                    apply_path_completions(*target, std::move(answer));
                }
            });
    };
}

void attach_icon_refresh_poll(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    if (const auto service = icon_service()) pane->jobs.icons = pane_icon_port(service);
    on_system_icons_ready(owner, [weak = std::weak_ptr<MidColumnPanel>(pane)] {
        if (const std::shared_ptr<MidColumnPanel> target = weak.lock()) target->changed();
    });
}

}  // namespace tovimar
