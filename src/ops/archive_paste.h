#pragma once
// Pasting entries staged from a ZIP pane into a folder: the chosen entries are extracted into a
// hidden folder inside the destination, then each staged item takes its place there like any
// pasted item (the same answers to clashes, never a replace before the new item is whole), under
// the path it has below the archive folder it was staged from.

#include <memory>
#include <string>
#include <vector>

#include "data/channel.h"
#include "ops/paste_job.h"
#include "ops/zip_reader.h"

namespace tovimar {

// The entries each staged inner path selects (itself, or everything below it, folder entries
// with their "/"), in archive order; "not found in archive: {sel}" for a path that selects
// nothing.
Result<std::vector<std::string>> select_archive_entries(const std::vector<ArchiveEntry>& entries,
                                                        const std::vector<std::string>& staged);

struct ArchivePasteRequest {
    std::string archive;
    std::vector<std::string> staged;  // inner paths
    std::string destination;
    PasteConflictChoice choice = PasteConflictChoice::KeepBoth;
};

struct ArchivePasteResult {
    std::vector<std::string> errors;  // empty: every staged item arrived
    uint64_t files = 0;               // files written
};

// Runs on the calling thread.
ArchivePasteResult paste_archive_entries(const ArchivePasteRequest& request);

// `paste_archive_entries` on a thread "archive-extract"; one message, then the channel closes.
std::shared_ptr<Channel<ArchivePasteResult>> spawn_archive_paste(ArchivePasteRequest request);

}  // namespace tovimar
