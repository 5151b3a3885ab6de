#include "data/unreadable_copy.h"

#include <unistd.h>

#include <cerrno>

#include "data/clock.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"

namespace tovimar {

Result<std::string> keep_unreadable_copy(const std::string& path, int64_t now_unix) {
    if (!path_exists_no_follow(path)) return std::string();
    const std::string kept = path + ".unreadable-" + utc_file_stamp(now_unix);
    if (::link(path.c_str(), kept.c_str()) == 0) return kept;
    if (errno == EEXIST) return kept;  // already kept this second
    if (Status copied = copy_entry_replacing(path, kept); !copied) return copied.error();
    return kept;
}

}  // namespace tovimar
