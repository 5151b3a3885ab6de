/*
 * Turns a pane's remote commands into self-contained jobs: the target is taken from the pane, or
 * given by the caller for a delete, and moved with the other arguments into a closure that
 * start_remote_op passes to the pane's runner.
 */
#include "pane/remote_pane_ops.h"

#include <utility>

namespace tovimar {
namespace {

void start_remote_op(MidColumnPanel& pane, std::function<RemoteOpResult()> job) {
    pane.work.remote_loading = true;
    if (pane.jobs.remote_op) pane.jobs.remote_op(RemoteOpRequest{pane.id, std::move(job)});
    pane.changed();
}

}  // namespace

bool start_remote_new_folder(MidColumnPanel& pane) {
    std::optional<RemoteTarget> target = pane_remote_location(pane);
    if (!target) return false;
    // The closure owns its copy of the target and holds no reference to the pane, so the job stays
    // on this host and folder even if the pane navigates before it runs.
    start_remote_op(pane, [target = std::move(*target)] { return remote_job_new_folder(target); });
    return true;
}

bool start_remote_upload(MidColumnPanel& pane, std::vector<std::string> local_paths) {
    std::optional<RemoteTarget> target = pane_remote_location(pane);
    if (!target) return false;
    start_remote_op(pane, [target = std::move(*target), paths = std::move(local_paths)] {
        // The destination is the folder the pane showed when the upload was started.
        return remote_job_upload(target, paths, target.remote_path);
    });
    return true;
}

bool start_remote_rename(MidColumnPanel& pane, std::string remote_path, std::string new_name) {
    std::optional<RemoteTarget> target = pane_remote_location(pane);
    if (!target) return false;
    start_remote_op(pane, [target = std::move(*target), path = std::move(remote_path),
                           name = std::move(new_name)] {
        return remote_job_rename(target, path, name);
    });
    return true;
}

void start_remote_delete(MidColumnPanel& pane, RemoteTarget target, std::vector<RemoteItem> items) {
    start_remote_op(pane, [target = std::move(target), items = std::move(items)] {
        return remote_job_delete(target, items);
    });
}

}  // namespace tovimar
