#pragma once
// Fast reads of one folder for the walks that only need names, sizes and times: the raw entries
// of an open folder (getdents64, no sorting, "." and ".." left out) and a cheap stat of one entry
// that never follows a link and never waits for a network file system to sync.

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovimar {

struct DirEntryStat {
    uint64_t size = 0;
    uint64_t allocated = 0;  // the disk blocks it takes, as du counts them (st_blocks × 512)
    uint64_t inode = 0;
    uint32_t links = 1;
    int64_t mtime_seconds = 0;
    uint32_t mode = 0;  // the file type bits
};

// statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE |
// STATX_MTIME | STATX_BLOCKS | STATX_NLINK | STATX_INO); false when the entry cannot be read
// (gone, no permission).
bool stat_dir_entry(int dir_fd, const char* name, DirEntryStat& out);

// A folder below an open root, by its path relative to the root ("" is the root itself), opened
// without following any link on the way, even one swapped in since the folder was listed; -1 on
// failure.
int open_folder_below(int root_fd, const std::string& relative);

// Calls `visit(name, d_type)` (name NUL-terminated) for every entry of the open folder until it
// returns false. False when the folder could not be read to its end.
template <typename Visit>
bool read_dir_entries(int dir_fd, Visit&& visit) {
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const long length = ::syscall(SYS_getdents64, dir_fd, buffer, sizeof buffer);
        if (length < 0) return false;
        if (length == 0) return true;
        for (long at = 0; at < length;) {
            struct Raw {
                uint64_t ino;
                int64_t off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const auto* raw = reinterpret_cast<const Raw*>(buffer + at);
            at += raw->reclen;
            const char* name = raw->name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            if (!visit(name, raw->type)) return true;
        }
    }
}

}  // namespace tovimar
