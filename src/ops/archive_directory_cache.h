#pragma once
// Parsed ZIP directories kept per archive version (path, size, modification time, inode), so
// that moving inside an archive and sibling lists do not parse it again. Safe from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ops/zip_reader.h"

namespace tovimar {

using ArchiveDirectory = std::shared_ptr<const std::vector<ArchiveEntry>>;

class ArchiveDirectoryCache {
public:
    static constexpr size_t kArchivesKept = 8;

    // The archive's entries, read only when this version of the file is not held.
    Result<ArchiveDirectory> entries(const std::string& archive);
    // How many times a directory was read from disk (a figure for tests and benchmarks).
    size_t reads() const;

private:
    struct Held;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Held>> held_;  // most recent first
    size_t reads_ = 0;
};

// The one cache the panes share.
ArchiveDirectoryCache& archive_directory_cache();

// `list_archive_dir` through the shared cache.
Result<std::vector<ArchiveListingRow>> list_cached_archive_dir(const std::string& archive,
                                                               const std::string& inner);

}  // namespace tovimar
