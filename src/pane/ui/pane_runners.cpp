#include "pane/ui/pane_runners.h"

#include <QPointer>
#include <QTimer>

#include "data/channel.h"
#include "ops/shell_icon_cache.h"
#include "pane/folder_bytes_walk.h"
#include "pane/folder_size.h"
#include "platform/threads.h"

namespace tovimar {

void attach_folder_size_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto totals = std::make_shared<Channel<FolderSizeTotal>>();
    auto* timer = new QTimer(owner);
    timer->setInterval(kFolderSizePollMs);
    // The walk started last; the ones before it were cancelled by its start. It stops with the
    // view, so a closed pane leaves no walk behind.
    auto latest = std::make_shared<std::shared_ptr<std::atomic<bool>>>();
    QObject::connect(timer, &QObject::destroyed, [latest] {
        if (*latest) (*latest)->store(true);
    });
    pane->jobs.folder_size = [totals, latest,
                              timer = QPointer<QTimer>(timer)](FolderSizeRequest request) {
        *latest = request.cancel;
        spawn_named_thread("folder-bytes", [totals, request = std::move(request)] {
            const uint64_t bytes = folder_bytes_walk(request.folder, *request.cancel);
            totals->send({request.pane_id, request.generation, request.task, bytes});
        }).detach();
        if (timer) timer->start();
    };
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(timer, &QTimer::timeout, timer, [weak, totals, timer] {
        const std::shared_ptr<MidColumnPanel> target = weak.lock();
        if (!target) {
            timer->stop();
            return;
        }
        for (const FolderSizeTotal& total : totals->drain()) {
            apply_folder_size_total(*target, total, PaneClock::now());
        }
        if (!target->work.folder_size_task) timer->stop();
    });
    // A walk asked for before the runner existed never started: start it now.
    pane->work.folder_size_path.clear();
    start_folder_size(*pane, PaneClock::now());
}

void attach_icon_refresh_poll(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner) {
    auto* timer = new QTimer(owner);
    timer->setInterval(kIconPollMs);
    std::weak_ptr<MidColumnPanel> weak = pane;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [weak, timer, seen = shell_icons_ready_count()]() mutable {
                         const std::shared_ptr<MidColumnPanel> target = weak.lock();
                         if (!target) {
                             timer->stop();
                             return;
                         }
                         const uint64_t now = shell_icons_ready_count();
                         if (now == seen) return;
                         seen = now;
                         target->changed();
                     });
    timer->start();
}

}  // namespace tovimar
