/*
 * Turns the start of a file into shown text and keeps the last successful result in one slot
 * shared by all threads. A request takes the file's time, compares it with the slot under the
 * mutex, and on a miss reads with the mutex released before locking again to replace the slot.
 * Failures leave the slot as it was.
 */
#include "preview/text_preview.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>

#include "data/translation.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "preview/file_start.h"
#include "preview/preview_limits.h"

namespace tovimar {
namespace {

struct CachedText {
    std::string path;
    std::optional<timespec> mtime;
    size_t limit = 0;
    TextPreview preview;
};

std::mutex cache_mutex;
std::optional<CachedText> cache;

std::optional<timespec> mtime_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtim;
}

bool same_path(const std::string& a, const std::string& b) {
    return PathRules::is_absolute(a) == PathRules::is_absolute(b) &&
           PathRules::components(a) == PathRules::components(b);
}

bool same_time(const std::optional<timespec>& a, const std::optional<timespec>& b) {
    // Two missing times count as equal, one missing time does not.
    if (!a || !b) return !a && !b;
    return a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec;
}

}  // namespace

Result<TextPreview> text_preview(const std::string& path) {
    // Taken before the read, so a change during the read leaves the older time in the slot and the
    // next request misses.
    const auto mtime = mtime_of(path);
    {
        std::lock_guard lock(cache_mutex);
        if (cache && same_path(cache->path, path) && same_time(cache->mtime, mtime) &&
            cache->limit == kTextPreviewBytes) {
            return cache->preview;
        }
    }
    auto read = read_file_start(path, kTextPreviewBytes);
    if (const auto* failed = std::get_if<FileStartFailure>(&read)) {
        return Error{tr_named("cannot read: {e}", {{"e", failed->system_text}})};
    }
    const auto& start = std::get<FileStart>(read);
    TextPreview preview{to_valid_utf8(start.bytes), start.size > kTextPreviewBytes};
    std::lock_guard lock(cache_mutex);
    cache = CachedText{path, mtime, kTextPreviewBytes, preview};
    return preview;
}

}  // namespace tovimar
