/*
 * Holds the file primitives that other code builds on: folder creation, whole-file replacement,
 * bounded reads and link queries. A replacement goes through a temp file beside the target, which
 * is synced, closed and renamed, so readers see either the old content or the new. Temp names
 * carry the writer's pid, which lets a later write recognise and remove those of dead processes.
 * New folders and temp files pass through hand_over_created, which uses an owner rule shared by
 * all threads under a mutex.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

Status write_all(int fd, std::string_view content) {
    // A write may take only part of the data, so what was taken is dropped from the front and the
    // rest is tried again. An interrupted call is repeated.
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno, "write");
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

constexpr std::string_view kTempMark = ".tmp-";

// The name stays in the target's folder because rename cannot cross filesystems. The pid separates
// processes, and the atomic counter separates writes and threads within one.
std::string temp_name_beside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

// The writer's pid when `name` is one of its temp names for `base`.
std::optional<pid_t> temp_writer(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() + kTempMark.size() || !name.starts_with(base)) return {};
    name.remove_prefix(base.size());
    if (!name.starts_with(kTempMark)) return {};
    name.remove_prefix(kTempMark.size());
    // For base "conf" the name "conf.tmp-123-0" leaves "123-0" here: the dash is at 3 and the pid
    // is 123. A missing dash, an empty number or stray characters mean that the name is not one of
    // ours, and the file is left alone.
    const size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos) return {};
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc{} || end != name.data() + dash || pid <= 0) return {};
    return pid;
}

// Temp files of writers that were killed before their rename; live writers keep theirs.
void remove_stale_temps(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<pid_t> writer = temp_writer(entry->d_name, base);
        // Temps with our own pid may belong to another thread that is still writing.
        if (!writer || *writer == ::getpid()) continue;
        // Signal 0 only tests for the process. ESRCH alone proves it gone; EPERM means that it
        // runs under another user.
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

Status create_dirs(const std::string& path, unsigned mode) {
    if (path.empty()) return {};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return os_error(ENOTDIR, "create folder", path);
    }
    // Parents come first, as mkdir makes only one level. The recursion stops at the first ancestor
    // that exists or at a path without a parent.
    if (const auto up = PathRules::parent(path)) {
        if (Status made = create_dirs(*up, mode); !made) return made;
    }
    if (::mkdir(path.c_str(), mode) == 0) {
        // Only a folder made by this call changes owner; an existing one keeps its own.
        hand_over_created(path);
    } else if (errno != EEXIST) {
        // EEXIST is no error, because another process may have made the folder after the stat
        // above.
        return os_error(errno, "create folder", path);
    }
    return {};
}

Status atomic_write(const std::string& path, std::string_view content,
                    std::optional<mode_t> wanted_mode) {
    mode_t mode = 0600;
    struct stat st {};
    if (wanted_mode) {
        mode = *wanted_mode;
    } else if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Keeps the permission bits along with setuid, setgid and sticky, since the rename puts a
        // new inode in place of the old file.
        mode = st.st_mode & 07777;
    }

    const std::string temp = temp_name_beside(path);
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0) return os_error(errno, "create temp file", temp);
    ::fchmod(fd.get(), mode);  // umask must not narrow the kept mode
    // Done before the rename, so the file already has its final owner when it appears under its
    // real name.
    hand_over_created(path, fd.get());
    Status written = write_all(fd.get(), content);
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. Each later step runs only while the earlier ones succeeded.
    if (written && ::fsync(fd.get()) != 0) written = os_error(errno, "fsync", temp);
    // The descriptor is released first so that UniqueFd does not close it a second time, and a
    // write error reported only at close still stops the rename.
    if (written && ::close(fd.release()) != 0) written = os_error(errno, "close", temp);
    if (written && ::rename(temp.c_str(), path.c_str()) != 0) {
        written = os_error(errno, "rename", path);
    }
    if (!written) {
        ::unlink(temp.c_str());
        return written;
    }
    const std::string folder = PathRules::parent(path).value_or(".");
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing the folder makes the rename itself last through a crash. The new content is already
    // in place, so a failure here is not reported.
    if (dir.get() >= 0) ::fsync(dir.get());
    remove_stale_temps(folder, PathRules::last_component(path));
    return {};
}

Result<std::string> read_whole_file(const std::string& path, size_t max_bytes) {
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the type check below then
    // refuses it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return os_error(errno, "open", path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return os_error(errno, "stat", path);
    if (!S_ISREG(st.st_mode)) return Error{"not a regular file (" + path + ")", EINVAL};
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        return Error{"file too large (" + path + ")", EFBIG};
    }
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error(errno, "read", path);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // Checked again while reading, because the file may grow after the fstat and some files,
        // such as those in /proc, report size 0.
        if (out.size() > max_bytes) return Error{"file too large (" + path + ")", EFBIG};
    }
    return out;
}

namespace {
// Guards the owner rule below, which is set and applied from different calls.
std::mutex owner_mutex;
std::optional<CreatedFilesOwner> created_owner;
}  // namespace

void set_created_files_owner(std::optional<CreatedFilesOwner> owner) {
    std::lock_guard lock(owner_mutex);
    created_owner = std::move(owner);
}

// With a descriptor the file itself is changed, whatever the path names by then. Without one,
// lchown acts on a link and not on its target. A group of -1 leaves the group as it is, and a
// failed change is ignored because the entry is still usable.
void hand_over_created(const std::string& path, int fd) {
    std::lock_guard lock(owner_mutex);
    if (!created_owner || !PathRules::is_within(path, created_owner->folder)) return;
    if (fd >= 0) {
        (void)::fchown(fd, created_owner->uid, static_cast<gid_t>(-1));
    } else {
        (void)::lchown(path.c_str(), created_owner->uid, static_cast<gid_t>(-1));
    }
}

bool path_exists_no_follow(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

Result<std::string> read_symlink(const std::string& path) {
    // The link may change between two reads: a full buffer asks for a larger one.
    for (size_t size = 256;; size *= 2) {
        std::string target(size, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            // Saved first, as building the message could change errno.
            const int err = errno;
            return Error{std::strerror(err), err};
        }
        // readlink cuts a long target silently and adds no terminator, so only a result shorter
        // than the buffer is known to be whole. A target of exactly 256 bytes is read again with
        // 512.
        if (static_cast<size_t>(n) < size) {
            target.resize(static_cast<size_t>(n));
            return target;
        }
    }
}

bool is_folder_on_disk(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> dangling_link_target(const std::string& path) {
    struct stat st {};
    // stat follows the link, so success means that it leads somewhere. If stat fails, reading the
    // link tells a dangling link from a missing path.
    if (::stat(path.c_str(), &st) == 0) return std::nullopt;
    Result<std::string> target = read_symlink(path);
    if (!target) return std::nullopt;
    return std::move(target).value();
}

}  // namespace tovimar
