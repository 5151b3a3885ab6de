#pragma once
// Archive entries and remote files copied into the temporary cache for the preview and quick
// look: one job per key on a named thread, a pending set so a key never has two, and an error
// map whose failures stay, so the same entry shows the same failure until its key changes.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/channel.h"
#include "platform/result.h"

namespace tovimar {

// How often the owner polls the running jobs.
inline constexpr int kPreviewFetchPollMs = 60;

struct PreviewFetches {
    std::set<std::string> pending;
    std::map<std::string, std::string> errors;
    std::vector<std::pair<std::string, std::shared_ptr<Channel<Result<std::string>>>>> running;
};

// Marks `key` pending and, when it was not pending yet, runs `fetch` on the thread `thread`.
// The fetch's result is the cached copy's path or the failure text.
void start_preview_fetch(PreviewFetches& fetches, const std::string& key, std::string thread,
                         std::function<Result<std::string>()> fetch);

// Takes the results that arrived: the key leaves the pending set and a failure is kept under it;
// a job that ended without a result fails with `interrupted`. True when anything changed.
bool poll_preview_fetches(PreviewFetches& fetches, const std::string& interrupted);

}  // namespace tovimar
