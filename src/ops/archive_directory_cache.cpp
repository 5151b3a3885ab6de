/*
 * Keeps the entry lists of recently used archives in memory, newest use first, so that browsing
 * folders inside one archive does not read its directory each time. A list is reused only while
 * path, size, modification time and inode all match. Lists are shared and read-only, so a caller
 * may go on using one after it drops out of the cache.
 */
#include "ops/archive_directory_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/translation.h"

namespace tovimar {

struct ArchiveDirectoryCache::Held {
    std::string path;
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    uint64_t inode = 0;
    ArchiveDirectory entries;

    bool same_version(const Held& other) const {
        return path == other.path && size == other.size && mtime_ns == other.mtime_ns &&
               inode == other.inode;
    }
};

Result<ArchiveDirectory> ArchiveDirectoryCache::entries(const std::string& archive) {
    struct stat info {};
    if (::stat(archive.c_str(), &info) != 0) {
        return Error{tr_named("cannot open archive: {e}", {{"e", std::strerror(errno)}}), errno};
    }
    // Taken before the read: if the archive changes in between, the stored version no longer
    // matches and the next call reads again.
    auto version = std::make_shared<Held>();
    version->path = archive;
    version->size = static_cast<uint64_t>(info.st_size);
    version->mtime_ns = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    version->inode = info.st_ino;
    {
        std::lock_guard lock(mutex_);
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if ((*it)->same_version(*version)) {
                // Moves the hit to the front and keeps the others in order: A, B, C with a hit on
                // C becomes C, A, B.
                std::rotate(held_.begin(), it, it + 1);
                return held_.front()->entries;
            }
        }
    }
    // Read without the lock, so a slow archive does not block other callers. Two threads may read
    // the same archive at once; the later one replaces the earlier entry below.
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(archive);
    if (!read) return read.error();
    version->entries = std::make_shared<const std::vector<ArchiveEntry>>(std::move(read).value());
    std::lock_guard lock(mutex_);
    ++reads_;
    std::erase_if(held_, [&](const std::shared_ptr<Held>& held) { return held->path == archive; });
    held_.insert(held_.begin(), version);
    // The list grows by at most one per call, so dropping the last, least recently used entry is
    // enough.
    if (held_.size() > kArchivesKept) held_.pop_back();
    return version->entries;
}

size_t ArchiveDirectoryCache::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

ArchiveDirectoryCache& archive_directory_cache() {
    static ArchiveDirectoryCache cache;
    return cache;
}

Result<std::vector<ArchiveListingRow>> list_cached_archive_dir(const std::string& archive,
                                                               const std::string& inner) {
    Result<ArchiveDirectory> entries = archive_directory_cache().entries(archive);
    if (!entries) return entries.error();
    return list_archive_entries(**entries, inner);
}

}  // namespace tovimar
