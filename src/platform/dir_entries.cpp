#include "platform/dir_entries.h"

#include <linux/openat2.h>
#include <sys/stat.h>

#include <cerrno>

namespace tovimar {

bool stat_dir_entry(int dir_fd, const char* name, DirEntryStat& out) {
    struct statx sx {};
    if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BLOCKS | STATX_NLINK | STATX_INO,
                &sx) != 0) {
        return false;
    }
    // A FUSE file system (ntfs-3g) may hand out the block count cached when the file was made:
    // a file with bytes and no blocks is asked again, synced.
    if ((sx.stx_mask & STATX_BLOCKS) && sx.stx_blocks == 0 && sx.stx_size > 0 &&
        S_ISREG(sx.stx_mode)) {
        struct statx synced {};
        if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BLOCKS,
                    &synced) == 0 &&
            (synced.stx_mask & STATX_BLOCKS)) {
            sx.stx_blocks = synced.stx_blocks;
        }
    }
    out.size = sx.stx_size;
    // A file system that keeps no block count (some network ones) is taken at its size.
    out.allocated = (sx.stx_mask & STATX_BLOCKS) ? sx.stx_blocks * 512 : sx.stx_size;
    out.inode = sx.stx_ino;
    out.links = (sx.stx_mask & STATX_NLINK) ? sx.stx_nlink : 1;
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
