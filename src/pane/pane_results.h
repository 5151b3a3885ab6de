#pragma once
// The results of a pane's background jobs as they come back to the UI thread: remote listings,
// searches, remote operations and drops of items into the pane. Each handler applies its result
// to the pane it names; late results are dropped.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/channel.h"
#include "pane/mid_column_panel.h"
#include "platform/result.h"
#include "remote/remote_target.h"
#include "search/index_hit.h"

namespace tovimar {

struct RemoteListingResult {
    std::string pane_id;
    uint64_t generation = 0;
    TaskLink task;
    Result<std::vector<RemoteEntry>> rows = std::vector<RemoteEntry>{};
};

struct SearchHits {
    std::vector<IndexHit> hits;
    std::string backend;  // the name of the search that answered
};

struct PaneSearchResult {
    std::string pane_id;
    uint64_t generation = 0;
    TaskLink task;
    Result<SearchHits> hits = SearchHits{};
};

// How the copy or move of items dropped into the pane ended. A cancel is its own outcome, so a
// failure whose text merely mentions cancelling is still a failure.
struct PaneDropDone {};
struct PaneDropCancelled {};
struct PaneDropFailed {
    std::string error;
};
using PaneDropOutcome = std::variant<PaneDropDone, PaneDropCancelled, PaneDropFailed>;

// Each returns false when the result was dropped (an older generation, a job the pane no
// longer holds, or a pane that shows another kind of source meanwhile).
bool apply_remote_listing(MidColumnPanel& pane, RemoteListingResult result);
bool apply_search_result(MidColumnPanel& pane, PaneSearchResult result);

// The outcome of making a folder, uploading, renaming or deleting in the remote folder.
void apply_remote_op_result(MidColumnPanel& pane, const RemoteOpResult& result);

// Done: the folder is re-read on the next watch tick and "{kind_label} done" is shown.
void apply_pane_drop_result(MidColumnPanel& pane, std::string_view kind_label,
                            const PaneDropOutcome& outcome);


}  // namespace tovimar
