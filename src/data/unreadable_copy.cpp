#include "data/unreadable_copy.h"

#include <unistd.h>

#include <cerrno>
#include <functional>

#include "data/clock.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/rename_no_replace.h"

namespace tovimar {
namespace {

constexpr int kMaxKeptPerSecond = 1000;

// Tries the kept names in order until `place` puts the file at one that was free.
Result<std::string> keep_at_free_name(const std::string& path, int64_t now_unix,
                                      const std::function<Status(const std::string&)>& place) {
    if (!path_exists_no_follow(path)) return std::string();
    const std::string stem = path + ".unreadable-" + utc_file_stamp(now_unix);
    for (int n = 1; n <= kMaxKeptPerSecond; ++n) {
        const std::string kept = n == 1 ? stem : stem + "-" + std::to_string(n);
        Status placed = place(kept);
        if (placed) return kept;
        if (placed.error().code != EEXIST) return placed.error();
    }
    return Error{"no free name to keep " + path, EEXIST};
}

}  // namespace

Result<std::string> keep_unreadable_copy(const std::string& path, int64_t now_unix) {
    return keep_at_free_name(path, now_unix, [&](const std::string& kept) -> Status {
        if (::link(path.c_str(), kept.c_str()) == 0) return {};
        if (errno == EEXIST) return Error{"taken", EEXIST};
        if (path_exists_no_follow(kept)) return Error{"taken", EEXIST};
        return copy_entry_replacing(path, kept);
    });
}

Result<std::string> move_unreadable_aside(const std::string& path, int64_t now_unix) {
    return keep_at_free_name(path, now_unix,
                             [&](const std::string& kept) { return rename_no_replace(path, kept); });
}

}  // namespace tovimar
