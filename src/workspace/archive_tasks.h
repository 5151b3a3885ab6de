#pragma once
// The "Extract" and "Compress" tasks of the activity list: each registers a task, starts its job
// thread, and is polled until the job's one message (or a closed channel) ends the task.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ops/archive_jobs.h"
#include "workspace/workspace_state.h"

namespace tovimar {

struct ExtractTask {
    uint64_t id = 0;
    std::shared_ptr<Channel<std::vector<std::string>>> result;
    std::shared_ptr<ExtractJobProgress> progress;
};

struct CompressTask {
    uint64_t id = 0;
    std::shared_ptr<Channel<Status>> result;
    std::shared_ptr<CompressProgress> progress;
};

// "extract {} archive(s)"; none and the status "no archive to extract" without archives. Each
// archive is extracted by a child running `extractor_program`; the task's Cancel ends it.
std::optional<ExtractTask> begin_extract_task(WorkspaceState& state,
                                              std::vector<ArchiveExtraction> extractions,
                                              NoteNow now);
// "compress to {}"; none and the status "no file selected" without items. The task's Cancel
// stops the job.
std::optional<CompressTask> begin_compress_task(WorkspaceState& state,
                                                std::vector<std::string> items,
                                                std::string archive, NoteNow now);

// While the job works, its row shows the bytes done of all ("{} of {}": the archives' bytes read
// for Extract, the files' bytes packed for Compress) and the entries written. True once the job has answered: the task is finished or failed (the failures joined
// by "; "; a channel closed without an answer is "extract thread interrupted") and the active
// pane re-reads its folder.
bool poll_extract_task(WorkspaceState& state, const ExtractTask& task, NoteNow now);
bool poll_compress_task(WorkspaceState& state, const CompressTask& task, NoteNow now);

}  // namespace tovimar
