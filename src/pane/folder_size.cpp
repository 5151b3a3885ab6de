/*
 * Each start replaces the pane's cancel flag, generation and task, and a total is accepted only if
 * it carries the current generation and task. That way a cancelled walk that still reports changes
 * nothing.
 */
#include "pane/folder_size.h"

#include "pane/pane_source.h"

namespace tovimar {

void start_folder_size(MidColumnPanel& pane, PaneClock::time_point now) {
    if (!is_local_source(pane.location.source)) return;
    PaneBackgroundWork& work = pane.work;
    if (pane.location.current_location == work.folder_size_path &&
        (work.folder_size_task || now < work.folder_size_not_before)) {
        return;
    }
    // The old walk keeps its own flag, now set. Clearing that flag for reuse would let the old
    // walk run on, so the new one gets a fresh flag.
    work.folder_size_cancel->store(true);
    work.folder_size_cancel = std::make_shared<std::atomic<bool>>(false);
    work.folder_size_generation += 1;
    work.folder_size_path = pane.location.current_location;
    work.folder_bytes = 0;
    work.folder_size_task.reset();
    // The path is already noted, so start_folder_size_for_location does not ask again for this
    // folder.
    if (!pane.jobs.folder_size) return;
    work.folder_size_task = std::make_shared<TaskToken>();
    pane.jobs.folder_size({pane.id, work.folder_size_path, work.folder_size_cancel,
                           work.folder_size_generation, work.folder_size_task});
}

void apply_folder_size_total(MidColumnPanel& pane, const FolderSizeTotal& total,
                             PaneClock::time_point now) {
    PaneBackgroundWork& work = pane.work;
    if (total.generation != work.folder_size_generation) return;
    if (!task_is_held(work.folder_size_task, total.task)) return;
    work.folder_bytes = total.bytes;
    // The delay counts from the end of the walk: one that ends at second 10 may be repeated from
    // second 40.
    work.folder_size_not_before = now + kFolderSizeRepeatDelay;
    work.folder_size_task.reset();
    pane.changed();
}

bool folder_size_computing(const MidColumnPanel& pane) {
    return pane.work.folder_size_task &&
           pane.work.folder_size_path == pane.location.current_location &&
           pane.work.folder_bytes == 0;
}

void start_folder_size_for_location(MidColumnPanel& pane) {
    if (pane.location.current_location == pane.work.folder_size_path) return;
    if (pane.hooks.start_folder_size) pane.hooks.start_folder_size(pane);
}

}  // namespace tovimar
