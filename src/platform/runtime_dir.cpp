/*
 * Finds or creates the per-user runtime folder and returns it only after checking what was
 * actually opened. open_runtime_dir_in does the work: it picks a path short enough for a socket,
 * creates the folder if missing, opens it without following a link, then examines owner and mode.
 * The other entry points wrap it, filling in this process's values, reducing the result to its
 * path, or both.
 */
#include "platform/runtime_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/elevation.h"
#include "platform/paths.h"
#include "platform/rename_no_replace.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// sun_path holds 108 bytes with its NUL; the folder leaves room for "/" and a file name.
constexpr size_t socket_path_limit = 107;

// The 1 is the "/" before the file name. With 24 bytes kept for that name, the longest folder
// accepted has 82 bytes: 82 + 1 + 24 = 107.
bool fits_socket_path(const std::string& folder) {
    return folder.size() + 1 + runtime_file_name_limit <= socket_path_limit;
}

// Makes the folder; false when it already exists. Root acting for another user builds it under a
// private name and hands it over before it appears, so nobody ever finds it owned by root.
Result<bool> make_runtime_folder(const std::string& folder, uid_t owner) {
    if (::geteuid() == owner) {
        if (::mkdir(folder.c_str(), 0700) == 0) return true;
        if (errno == EEXIST) return false;
        return os_error(errno, "create runtime folder", folder);
    }
    // Anything already there, even a link, counts as existing; the caller's open and fstat decide
    // whether it is acceptable.
    if (struct stat st{}; ::lstat(folder.c_str(), &st) == 0) return false;
    // The process id keeps the staging names of concurrent processes apart.
    const std::string staging = folder + ".new-" + std::to_string(::getpid());
    if (::mkdir(staging.c_str(), 0700) != 0) {
        return os_error(errno, "create runtime folder", staging);
    }
    UniqueFd fd(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A group of -1 leaves the group unchanged, so only the owner is set.
    if (!fd.valid() || ::fchown(fd.get(), owner, static_cast<gid_t>(-1)) != 0) {
        const int error = errno;
        ::rmdir(staging.c_str());
        return os_error(error, "hand over runtime folder", folder);
    }
    const Status moved = rename_no_replace(staging, folder);
    if (moved) return true;
    ::rmdir(staging.c_str());
    // Another process put the folder there first; it is used instead and goes through the same
    // checks as any existing one.
    if (moved.error().code == EEXIST || moved.error().code == ENOTEMPTY) return false;
    return moved.error();
}

}  // namespace

Result<RuntimeFolder> open_runtime_dir_in(const std::optional<std::string>& xdg_runtime_dir,
                                          const std::string& tmp_base, uid_t owner) {
    std::string folder;
    if (xdg_runtime_dir && PathRules::is_absolute(*xdg_runtime_dir)) {
        folder = PathRules::join(*xdg_runtime_dir, "tovimar");
    }
    // `folder` is still empty when the XDG value was unset or relative. An XDG path of 75 bytes
    // grows to 83 with "/tovimar", one too many, and also gives way to `tmp_base`.
    if (folder.empty() || !fits_socket_path(folder)) {
        folder = PathRules::join(tmp_base, "tovimar-" + std::to_string(owner));
    }
    if (!fits_socket_path(folder)) return Error{"runtime folder path too long (" + folder + ")"};

    if (Result<bool> made = make_runtime_folder(folder, owner); !made) return made.error();
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        // With O_DIRECTORY and O_NOFOLLOW, a symlink or a plain file ends in one of these codes.
        if (errno == ELOOP || errno == ENOTDIR) {
            return Error{"runtime folder is not a real folder (" + folder + ")"};
        }
        return os_error(errno, "open runtime folder", folder);
    }
    struct stat st {};
    // The descriptor is inspected, not the path, so swapping the path after the open cannot change
    // what these checks describe.
    if (::fstat(fd.get(), &st) != 0) return os_error(errno, "inspect runtime folder", folder);
    if (!S_ISDIR(st.st_mode)) return Error{"runtime folder is not a real folder (" + folder + ")"};
    if (st.st_uid != owner) return Error{"runtime folder belongs to another user (" + folder + ")"};
    // 077 covers the group and other bits: 0700 passes, while 0750 leaves 050 and is refused.
    if ((st.st_mode & 077) != 0) return Error{"runtime folder is open to others (" + folder + ")"};
    return RuntimeFolder{std::move(folder), std::move(fd)};
}

Result<std::string> ensure_runtime_dir_in(const std::optional<std::string>& xdg_runtime_dir,
                                          const std::string& tmp_base, uid_t owner) {
    Result<RuntimeFolder> folder = open_runtime_dir_in(xdg_runtime_dir, tmp_base, owner);
    if (!folder) return folder.error();
    // The descriptor closes on return, so the caller keeps just the path.
    return std::move(folder.value().path);
}

Result<RuntimeFolder> open_runtime_dir() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::string> runtime;
    // An empty variable counts as unset.
    if (xdg && *xdg) runtime = xdg;
    return open_runtime_dir_in(runtime, "/tmp", invoking_user_id());
}

Result<std::string> ensure_runtime_dir() {
    Result<RuntimeFolder> folder = open_runtime_dir();
    if (!folder) return folder.error();
    return std::move(folder.value().path);
}

}  // namespace tovimar
