/*
 * Keeps slow copies off the calling thread. Starting a fetch records its key and a channel;
 * polling later moves finished jobs out of the running list and reports whether anything changed.
 * The sets and maps have no lock of their own, so start and poll belong on one thread.
 */
#include "preview/preview_fetch.h"

#include "data/worker_read.h"

namespace tovimar {

void start_preview_fetch(PreviewFetches& fetches, const std::string& key, std::string thread,
                         std::function<Result<std::string>()> fetch) {
    // insert reports false for a key already pending, so repeated calls start no second job.
    if (!fetches.pending.insert(key).second) return;
    fetches.running.emplace_back(key, read_on_worker(std::move(thread), std::move(fetch)));
}

bool poll_preview_fetches(PreviewFetches& fetches, const std::string& interrupted) {
    bool changed = false;
    for (auto job = fetches.running.begin(); job != fetches.running.end();) {
        auto& [key, channel] = *job;
        std::variant<Result<std::string>, ChannelState> got = channel->try_recv();
        if (std::holds_alternative<ChannelState>(got) &&
            std::get<ChannelState>(got) == ChannelState::Empty) {
            ++job;
            continue;
        }
        if (auto* result = std::get_if<Result<std::string>>(&got)) {
            // Success stores nothing here; the cached file is the result.
            if (!*result) fetches.errors[key] = result->error().message;
        } else {
            fetches.errors[key] = interrupted;
        }
        // `key` refers into the job, so it must be used before the job is erased on the next line.
        fetches.pending.erase(key);
        job = fetches.running.erase(job);
        changed = true;
    }
    return changed;
}

}  // namespace tovimar
