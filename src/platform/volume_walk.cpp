/*
 * Lists a directory tree with an explicit stack in place of recursion, so a deep tree costs heap
 * and not call stack. Each folder taken from the stack is opened relative to the root's
 * descriptor, its entries are numbered and handed to the visitor, and its subfolders are pushed
 * with their numbers, to serve as parents later. A folder is therefore visited before anything it
 * holds. The visitor runs on the calling thread, and cancellation is looked at once per folder.
 */
#include "platform/volume_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// Opens a folder below the root without following links or leaving the file system, even when
// a component was swapped since it was listed.
int open_below(int root_fd, const std::string& path) {
    // Zeroed because openat2 rejects a mode other than 0 when no file is to be created.
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    long fd = ::syscall(SYS_openat2, root_fd, path.c_str(), &how, sizeof how);
    // Only a kernel without openat2 goes on to plain openat; any other failure returns -1 and the
    // walk skips the folder.
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    return ::openat(root_fd, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

Status walk_file_system(const std::string& root, uint32_t root_index, uint32_t first_index,
                        const std::atomic<bool>& cancel,
                        const std::function<void(const WalkedEntry&)>& visit, bool stat_files) {
    UniqueFd root_fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root_fd.valid()) return os_error(errno, "cannot open folder", root);
    struct stat root_st {};
    if (::fstat(root_fd.get(), &root_st) != 0) return os_error(errno, "cannot open folder", root);
    const dev_t device = root_st.st_dev;

    struct Pending {
        std::string path;  // relative to the root
        uint32_t index;
    };
    std::vector<Pending> stack;
    stack.push_back({"", root_index});
    uint32_t next = first_index;
    while (!stack.empty()) {
        if (cancel.load(std::memory_order_relaxed)) return Error{"cancelled"};
        Pending folder = std::move(stack.back());
        stack.pop_back();
        // closedir will close the descriptor it was given, so the root is listed through a
        // duplicate and root_fd stays open for the folders below.
        int fd = folder.path.empty() ? ::fcntl(root_fd.get(), F_DUPFD_CLOEXEC, 0)
                                     : open_below(root_fd.get(), folder.path);
        if (fd < 0) continue;  // unreadable or gone: skipped
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (struct dirent* d = ::readdir(dir)) {
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
            // This leaves one folder only; those still on the stack each stop here at their first
            // entry.
            if (next == std::numeric_limits<uint32_t>::max()) break;
            // `folder` and `name` are views into the pending path and readdir's buffer, so a
            // visitor that keeps them past its call must copy them.
            WalkedEntry entry{next, folder.index, folder.path,        name,
                              0,    d->d_ino,     d->d_type == DT_DIR};
            struct stat st {};
            // Folders need the stat for their device and unknown types for their kind; regular
            // files need it only for the size.
            const bool need_stat = d->d_type == DT_DIR || d->d_type == DT_UNKNOWN ||
                                   (stat_files && d->d_type == DT_REG);
            bool stat_ok =
                need_stat && ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (stat_ok) {
                entry.is_dir = S_ISDIR(st.st_mode);
                entry.inode = st.st_ino;
                if (S_ISREG(st.st_mode)) entry.size = static_cast<uint64_t>(st.st_size);
            }
            visit(entry);
            ++next;
            // A folder of another file system (a mount point inside) is listed, not entered.
            if (entry.is_dir && stat_ok && st.st_dev == device) {
                std::string path = folder.path.empty() ? name : folder.path + "/" + name;
                stack.push_back({std::move(path), entry.index});
            }
        }
        ::closedir(dir);
    }
    return {};
}

}  // namespace tovimar
