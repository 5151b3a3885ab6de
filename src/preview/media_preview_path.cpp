/*
 * Derives the cache file name for a rendered page or frame from the source path, its modification
 * time and the variant. A changed time gives a new name, so an old render is not picked up.
 */
#include "preview/media_preview_path.h"

#include <sys/stat.h>

#include <cstdio>

#include "data/data_paths.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

uint64_t fnv1a_64(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

uint64_t mtime_seconds(const std::string& path) {
    struct stat st {};
    // A file that cannot be examined, or one dated before 1970, counts as time 0 and still gets a
    // name.
    if (::stat(path.c_str(), &st) != 0 || st.st_mtim.tv_sec < 0) return 0;
    return static_cast<uint64_t>(st.st_mtim.tv_sec);
}

}  // namespace

std::string media_preview_png_path(const std::string& kind, const std::string& local_file,
                                   uint32_t variant) {
    const std::string folder = data_cache_path("media-preview");
    (void)create_dirs(folder);
    const uint64_t key = fnv1a_64(to_valid_utf8(local_file)) ^ mtime_seconds(local_file) ^
                         static_cast<uint64_t>(variant);
    // The longest result is 32 characters, with ten digits for the variant, so 64 leaves room.
    char name[64];
    std::snprintf(name, sizeof name, "-%016llx-%u.png", static_cast<unsigned long long>(key),
                  variant);
    return PathRules::join(folder, kind + name);
}

}  // namespace tovimar
