/*
 * Condenses a folder's names, sizes, entry count and newest modification time into one number, so
 * that comparing two results hints at a change. A location's number also mixes in its parent
 * folder. Equal numbers do not prove that nothing changed, and a folder that cannot be read gives
 * 0.
 */
#include "pane/directory_fingerprint.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/dir_entries.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {

uint64_t directory_fingerprint(const std::string& path) {
    UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return 0;
    uint64_t hash = 0;
    uint64_t newest = 0;
    uint64_t count = 0;
    const bool read = read_dir_entries(dir.get(), [&](const char* name, unsigned char) {
        // The hash carries over from one name to the next, so the reading order affects the
        // result. Unsigned overflow simply wraps.
        for (const char* at = name; *at; ++at) {
            hash = hash * kFingerprintByteMultiplier + static_cast<unsigned char>(*at);
        }
        DirEntryStat entry;
        // An entry whose stat fails still adds its name and count.
        if (stat_dir_entry(dir.get(), name, entry)) {
            hash += entry.size;
            // A negative time cast to unsigned would become huge and win every later comparison.
            if (entry.mtime_seconds > 0) {
                newest = std::max(newest, static_cast<uint64_t>(entry.mtime_seconds));
            }
        }
        return ++count < kFingerprintEntryLimit;
    });
    if (!read) return 0;
    struct stat own {};
    // The folder's own time can reveal entries added or removed beyond the limit.
    if (::fstat(dir.get(), &own) == 0 && own.st_mtim.tv_sec > 0) {
        newest = std::max(newest, static_cast<uint64_t>(own.st_mtim.tv_sec));
    }
    return count * kFingerprintCountMultiplier + hash + newest;
}

uint64_t location_fingerprint(std::string_view location) {
    const std::string folder(location);
    const std::optional<std::string> parent = PathRules::parent(folder);
    // Without a parent this term is 0.
    const uint64_t parent_print = parent && !parent->empty() ? directory_fingerprint(*parent) : 0;
    return directory_fingerprint(folder) * kFingerprintCountMultiplier +
           parent_print * kFingerprintParentMultiplier;
}

}  // namespace tovimar
