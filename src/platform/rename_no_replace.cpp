/*
 * Renames an item without overwriting the target, or swaps two items, through renameat2. Where the
 * no-replace flag is refused, rename_no_replace falls back to steps that get the same check from
 * link or mkdir, while exchange_paths just returns the error. Both read one atomic flag that makes
 * them act as if the kernel had refused.
 */
#include "platform/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tovimar {
namespace {

std::atomic<bool> flag_refused_for_tests{false};

Error target_taken(const std::string& to) { return Error{"target already exists: " + to, EEXIST}; }

Status rename_without_flag(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return os_error(errno, "rename", from);
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST on a taken name, so check and creation are one step. Both names
        // exist until the unlink below.
        if (::link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST) return target_taken(to);
            return os_error(errno, "rename", from);
        }
        // If the old name cannot be removed, the new one is withdrawn so the file does not stay
        // under two names.
        if (::unlink(from.c_str()) != 0) {
            const int err = errno;
            ::unlink(to.c_str());
            return os_error(err, "rename", from);
        }
        return {};
    }
    // The empty folder holds the name, so a rival that appears meanwhile cannot be replaced.
    if (::mkdir(to.c_str(), 0700) != 0) {
        if (errno == EEXIST) return target_taken(to);
        return os_error(errno, "rename", from);
    }
    // A folder can only replace an empty one, so if `to` was filled after the mkdir this fails,
    // and rmdir leaves it alone too.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        ::rmdir(to.c_str());
        return os_error(err, "rename", from);
    }
    return {};
}

}  // namespace

void force_rename_flag_refused_for_tests(bool refused) { flag_refused_for_tests = refused; }

Status rename_no_replace(const std::string& from, const std::string& to) {
    if (!flag_refused_for_tests) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return {};
        }
        if (errno == EEXIST) return target_taken(to);
        // These two codes mean the flag or the call is unsupported; others, such as EXDEV, are
        // real failures the fallback must not hide.
        if (errno != EINVAL && errno != ENOSYS) return os_error(errno, "rename", from);
    }
    return rename_without_flag(from, to);
}



Status exchange_paths(const std::string& a, const std::string& b) {
    if (flag_refused_for_tests) return Error{"exchange: not supported", EINVAL};
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return {};
    return os_error(errno, "exchange", b);
}

}  // namespace tovimar
