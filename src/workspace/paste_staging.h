#pragma once
// What the workspace holds between a copy or cut and the paste: the three stagings (one at a
// time), the paste waiting for the conflict dialog with the dialog's answers, and the copy jobs
// still running.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/channel.h"
#include "ops/archive_paste.h"
#include "ops/op_queue.h"
#include "ops/paste_job.h"
#include "ops/shell_copy_move.h"
#include "remote/remote_target.h"

namespace tovimar {

// Local items this program put on the system clipboard.
struct ClipboardStaging {
    bool cut = false;
    std::vector<std::string> paths;
};

// Entries of an archive pane: they can only be extracted.
struct ArchiveStaging {
    std::string archive;             // the archive file
    std::string inner;               // the folder they were staged from ("" at the root)
    std::vector<std::string> paths;  // inner paths
};

struct RemoteStaging {
    RemoteTarget location;
    std::vector<std::string> paths;
};

// A paste held while the conflict dialog asks: sources in clipboard order, the names that
// already exist in the destination, in source order. With `archive` the sources are inner paths
// of that archive, extracted by the paste.
struct PendingPaste {
    std::vector<std::string> sources;
    std::string destination;
    std::vector<std::string> conflicts;
    std::optional<std::string> archive;
};

struct PasteStagings {
    std::optional<ClipboardStaging> clipboard;
    std::optional<ArchiveStaging> archive;
    std::optional<RemoteStaging> remote;

    std::optional<PendingPaste> pending;
    bool pending_paste_cut = false;
    std::set<std::string> conflict_excluded;  // unticked conflicting names
    PasteConflictChoice conflict_choice = PasteConflictChoice::KeepBoth;
    bool conflict_apply_all = true;
};

// A paste on its worker; a task row only once the size says the paste is large.
struct PasteJob {
    std::shared_ptr<Channel<PasteMessage>> channel;
    CancelFlag cancel;
    std::string kind_label;  // "copy" or "move"
    std::string destination;
    std::optional<uint64_t> task;
    uint64_t total = 1;
    uint64_t bytes = 0;
};

// Items dropped on a pane, copied or moved on "shell-copy" / "shell-move".
struct DropJob {
    std::string pane_id;
    std::string kind_label;
    bool move = false;
    std::shared_ptr<Channel<ShellCopyOutcome>> channel;
};

// Staged archive entries extracted into a folder on "archive-extract".
struct ArchivePasteJob {
    std::string archive;
    std::shared_ptr<Channel<ArchivePasteResult>> channel;
};

// Staged remote files downloaded into a local pane's folder on "remote-download"; the errors come
// back, none when every file arrived.
struct RemoteDownloadJob {
    std::string pane_id;  // the destination pane, refreshed when the job ends
    size_t count = 0;
    std::shared_ptr<Channel<std::vector<std::string>>> channel;
};

struct PasteJobs {
    std::vector<RemoteDownloadJob> remote_downloads;  // polled on their own, every 80 ms
    std::vector<PasteJob> pastes;
    std::vector<DropJob> drops;
    std::vector<ArchivePasteJob> archives;
    bool empty() const { return pastes.empty() && drops.empty() && archives.empty(); }
};

}  // namespace tovimar
