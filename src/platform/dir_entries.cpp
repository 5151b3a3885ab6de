#include "platform/dir_entries.h"

#include <linux/openat2.h>
#include <sys/stat.h>

#include <cerrno>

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

int open_folder_below(int root_fd, const std::string& relative) {
    if (relative.empty()) return ::fcntl(root_fd, F_DUPFD_CLOEXEC, 0);
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, root_fd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    return ::openat(root_fd, relative.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace tovimar
