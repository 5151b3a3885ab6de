/*
 * Runs a remote paste in two halves joined by a channel. start_remote_download copies what the
 * thread needs and records a job; poll_remote_downloads, to be called again while it returns true,
 * takes the error list, reports it and refreshes the pane. An empty list is the success answer.
 */
#include "workspace/remote_downloads.h"

#include "data/plural_words.h"
#include "data/translation.h"
#include "pane/pane_navigation.h"
#include "platform/paths.h"
#include "remote/remote_job_thread.h"
#include "remote/remote_pane_jobs.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// Errors "a" and "b" give "a; b"; none gives an empty text.
std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& error : errors) out += (out.empty() ? "" : "; ") + error;
    return out;
}

}  // namespace

void start_remote_download(WorkspaceState& state, const RemoteStaging& staged,
                           const MidColumnPanel& destination, NoteNow now) {
    const size_t n = staged.paths.size();
    state.notes.set_status_message(
        tr_count(n, "downloading {n} remote file...", "downloading {n} remote files..."), now);
    auto channel = std::make_shared<Channel<std::vector<std::string>>>();
    spawn_remote_job<std::vector<std::string>>(
        "remote-download",
        [target = staged.location, paths = staged.paths,
         folder = PathRules::key(destination.location.current_location)] {
            // Works on copies taken at the start, so the pane may change folder or close meanwhile
            // without altering where the files go.
            return remote_job_download(target, paths, folder);
        },
        {tr("download thread interrupted")},
        [channel](std::vector<std::string> errors) { channel->send(std::move(errors)); });
    // Recorded by pane id and not by reference, as the pane can be gone when the answer comes.
    state.paste_jobs.remote_downloads.push_back({destination.id, n, std::move(channel)});
}

bool poll_remote_downloads(WorkspaceState& state, NoteNow now) {
    std::erase_if(state.paste_jobs.remote_downloads, [&](const RemoteDownloadJob& job) {
        auto answer = job.channel->try_recv();
        auto* errors = std::get_if<std::vector<std::string>>(&answer);
        // No error list yet: the job stays for the next poll.
        if (!errors) return false;
        state.notes.set_status_message(
            errors->empty()
                ? tr_count(job.count, "downloaded {n} remote file", "downloaded {n} remote files")
                : tr_positional("download failed: {}", {joined(*errors)}),
            now);
        // Done after a failure as well; a pane no longer found is skipped.
        if (const PanePtr pane = state.center_shell
                                     ? state.center_shell->pane_entity_by_id(job.pane_id)
                                     : nullptr) {
            refresh_pane(*pane);
        }
        return true;
    });
    return !state.paste_jobs.remote_downloads.empty();
}

}  // namespace tovimar
