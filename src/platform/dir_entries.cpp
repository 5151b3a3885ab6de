#include "platform/dir_entries.h"

#include <sys/stat.h>

namespace tovimar {

bool stat_dir_entry(int dir_fd, const char* name, DirEntryStat& out) {
    struct statx sx {};
    if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_SIZE | STATX_MTIME, &sx) != 0) {
        return false;
    }
    out.size = sx.stx_size;
    out.mtime_seconds = sx.stx_mtime.tv_sec;
    out.mode = sx.stx_mode & S_IFMT;
    return true;
}

}  // namespace tovimar
