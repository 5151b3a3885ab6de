#pragma once
// The background jobs a pane starts and the results they hand back. A job runs off the UI
// thread; its result comes back to the UI thread, which gives it to the pane named in it. The
// pane applies a result only while it still holds the job's task handle and the result carries
// the pane's current generation, so late results are dropped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ops/archive_listing.h"
#include "platform/result.h"
#include "ops/shell_icon_cache.h"
#include "pane/listing_filter.h"
#include "pane/pane_entry.h"
#include "pane/path_completions.h"
#include "pane/shown_rows.h"
#include "pane/sort_mode.h"
#include "remote/remote_target.h"

namespace tovimar {

// The pane's claim on one job: replacing or dropping the handle drops the job's result.
struct TaskToken {};
using TaskHandle = std::shared_ptr<TaskToken>;
using TaskLink = std::weak_ptr<TaskToken>;

// True when `held` is the very task `link` names.
inline bool task_is_held(const TaskHandle& held, const TaskLink& link) {
    return held && !link.expired() && link.lock() == held;
}

// `tree_children`: the children of a folder of the File tree view, not the pane's own folder.
struct LocalListingRequest {
    std::string pane_id;
    std::string folder;
    uint64_t generation = 0;
    TaskLink task;
    bool tree_children = false;
};

// Every entry of the folder, hidden ones included, in listing order (see read_listing_cache).
struct LocalListing {
    std::string pane_id;
    std::string folder;
    uint64_t generation = 0;
    TaskLink task;
    bool tree_children = false;
    std::vector<PaneEntry> entries;
    std::optional<Error> error;  // the folder could not be read
};

// How the rows of a local listing are kept and ordered (see shape_local_rows).
struct RowsShape {
    FilterSettings filter;
    bool show_hidden = true;
    bool folders_first = true;
    SortMode sort_mode = SortMode::name;
    bool ascending = true;
    bool case_sensitive = false;
};

// The filter and sort of a large local listing, run off the UI thread. The entries are shared
// with the pane's listing cache, never copied for the job.
struct RowsShapingRequest {
    std::string pane_id;
    std::string rows_key;  // the rows key the shaped rows answer
    uint64_t generation = 0;
    TaskLink task;
    std::shared_ptr<const std::vector<PaneEntry>> entries;
    RowsShape shape;
};

struct ShapedRows {
    std::string pane_id;
    std::string rows_key;
    uint64_t generation = 0;
    TaskLink task;
    ShownRows rows;
    uint64_t passed_hidden = 0;  // rows the hidden rule let through, before the filter
};

struct RemoteListingRequest {
    std::string pane_id;
    RemoteTarget target;
    uint64_t generation = 0;
    TaskLink task;
};

// A change on the server: `job` runs on "remote-op" and its result goes back to the pane.
struct RemoteOpRequest {
    std::string pane_id;
    std::function<RemoteOpResult()> job;
};

struct ArchiveListingRequest {
    std::string pane_id;
    std::string archive;
    std::string inner;
    uint64_t generation = 0;
    TaskLink task;
};

// One folder of an archive, or why it cannot be listed.
struct ArchiveListing {
    std::string pane_id;
    std::string archive;
    std::string inner;
    uint64_t generation = 0;
    TaskLink task;
    Result<std::vector<ArchiveListingRow>> rows = std::vector<ArchiveListingRow>{};
};

struct PaneSearchRequest {
    std::string pane_id;
    std::string query;
    std::optional<std::string> scope;
    uint64_t generation = 0;
    TaskLink task;
};

// The folder-size walk of one folder; the total comes back as a FolderSizeTotal.
struct FolderSizeRequest {
    std::string pane_id;
    std::string folder;
    std::shared_ptr<std::atomic<bool>> cancel;
    uint64_t generation = 0;
    TaskLink task;
};

struct FolderSizeTotal {
    std::string pane_id;
    uint64_t generation = 0;
    TaskLink task;
    uint64_t bytes = 0;
};

// A fingerprint of a pane's folder and its parent, asked by the watch tick. `changed`: the
// folder watcher reported a change, carried to the decision when the value arrives. The job
// holds its own token and the pane only a link to it, so a result lost on the way (its pane gone
// or in another tab) never leaves the pane waiting.
struct FingerprintRequest {
    std::string pane_id;
    std::string location;
    bool changed = false;
    TaskHandle job;
};

struct FingerprintResult {
    std::string pane_id;
    std::string location;
    bool changed = false;
    TaskHandle job;
    uint64_t fingerprint = 0;
};

// The completions of the path bar's text; only the answer to the latest request is applied.
struct PathCompletionRequest {
    std::string pane_id;
    std::string typed;
    TypedLocationBase base;
    uint64_t generation = 0;
};

struct PathCompletionAnswer {
    std::string pane_id;
    uint64_t generation = 0;
    std::vector<PathCompletion> completions;
};

// How a pane reaches the job runners and services of the rest of the program. A missing starter
// starts nothing.
struct PaneJobs {
    std::function<void(LocalListingRequest)> list_local;
    std::function<void(RowsShapingRequest)> shape_rows;
    std::function<void(RemoteListingRequest)> list_remote;
    std::function<void(RemoteOpRequest)> remote_op;
    std::function<void(PaneSearchRequest)> search;
    std::function<void(FolderSizeRequest)> folder_size;
    std::function<void(ArchiveListingRequest)> list_archive;
    std::function<void(PathCompletionRequest)> complete_path;
    ShellIconService icons;  // without a memory cache no icons are prefetched
};

}  // namespace tovimar
