/*
 * Deletes one path and, when it is a folder, everything below it first. The top item is examined
 * without following links. A folder is then emptied by a recursive walk that names entries
 * relative to open folder descriptors, and is itself removed once the walk reports no error. The
 * device number of the top folder travels down the recursion, so a mount point is recognised at
 * any depth.
 */
#include "platform/remove_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// Keeps the earliest failure and drops later ones, so the walk can go on without losing the first
// cause.
void keep_first(Status& first, Status next) {
    if (first && !next) first = std::move(next);
}

// Empties the open folder `dir_fd` (at `path`, on `device`).
Status remove_contents(int dir_fd, const std::string& path, dev_t device) {
    // closedir also closes the descriptor under the stream, so the stream gets a duplicate and
    // `dir_fd` stays open for the calls below.
    const int listing_fd = ::dup(dir_fd);
    if (listing_fd < 0) return os_error(errno, "delete", path);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listing_fd), ::closedir);
    if (!dir) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(listing_fd);
        return os_error(err, "delete", path);
    }
    Status first;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) keep_first(first, os_error(errno, "delete", path));
            return first;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = PathRules::join(path, name);
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // ENOENT means the entry vanished after it was listed, which is the wanted outcome and
            // no error.
            if (errno != ENOENT) keep_first(first, os_error(errno, "delete", child));
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev != device) {
                keep_first(first, os_error(EBUSY, "delete", child));
                continue;
            }
            UniqueFd sub(
                ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub.valid()) {
                keep_first(first, os_error(errno, "delete", child));
                continue;
            }
            keep_first(first, remove_contents(sub.get(), child, device));
        }
        // Tried even when emptying the subfolder failed; the error this then causes is dropped in
        // favour of the earlier one.
        if (::unlinkat(dir_fd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
            errno != ENOENT) {
            keep_first(first, os_error(errno, "delete", child));
        }
    }
}

}  // namespace

Status remove_path_no_follow(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return os_error(errno, "delete", path);
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(path.c_str()) != 0) return os_error(errno, "delete", path);
        return {};
    }
    UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid()) return os_error(errno, "delete", path);
    Status emptied = remove_contents(dir.get(), path, st.st_dev);
    dir.reset();
    if (!emptied) return emptied;
    if (::rmdir(path.c_str()) != 0) return os_error(errno, "delete", path);
    return {};
}

}  // namespace tovimar
