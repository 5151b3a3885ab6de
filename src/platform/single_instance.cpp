/*
 * Decides whether this process is the first instance by taking an exclusive flock on a file in the
 * runtime folder. Holding the descriptor is holding the claim: claim_single_instance stores it in
 * process-wide state, release_single_instance closes it, and reclaim_single_instance tries the
 * same folder again, with a mutex guarding that state. lock_file_held instead looks a lock up in
 * the kernel's table, without trying to take it.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/runtime_dir.h"

namespace tovimar {
namespace {

struct ProcessClaim {
    std::mutex mutex;
    UniqueFd lock;
    std::string runtime_dir;  // where the last First claim was made
    std::string problem;      // why the last claim found no safe runtime folder
};

ProcessClaim& process_claim() {
    // Created at first use; the language makes sure this happens once even when several threads
    // arrive together.
    static ProcessClaim claim;
    return claim;
}

// The file named by a /proc/locks id "maj:min:inode" (device numbers in hex).
bool names_file(const std::string& id, const struct stat& st) {
    unsigned major_number = 0, minor_number = 0;
    unsigned long long inode = 0;
    char tail = 0;
    // The fourth conversion catches trailing characters: "08:01:5678" fills three fields and can
    // match major 8, minor 1, inode 5678, while "08:01:5678x" fills four and is refused.
    if (std::sscanf(id.c_str(), "%x:%x:%llu%c", &major_number, &minor_number, &inode, &tail) != 3) {
        return false;
    }
    return major_number == ::major(st.st_dev) && minor_number == ::minor(st.st_dev) &&
           inode == st.st_ino;
}

}  // namespace

std::string instance_lock_path(const std::string& runtime_dir) {
    return PathRules::join(runtime_dir, "app.lock");
}

InstanceLockAttempt try_instance_lock(const std::string& runtime_dir) {
    InstanceLockAttempt attempt;
    const std::string path = instance_lock_path(runtime_dir);
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return attempt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return attempt;
    // The lock belongs to this open file, not to the process, so a second attempt by the same
    // process also ends as Second while the first descriptor is open.
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) attempt.claim = InstanceClaim::Second;
        return attempt;
    }
    attempt.claim = InstanceClaim::First;
    // The descriptor must outlive this function, since closing it would drop the lock.
    attempt.lock = std::move(fd);
    return attempt;
}

InstanceClaim claim_single_instance() {
    const Result<std::string> folder = ensure_runtime_dir();
    ProcessClaim& held = process_claim();
    if (!folder) {
        std::lock_guard lock(held.mutex);
        // A later successful claim does not clear this text, so it describes the latest claim only
        // after Unavailable.
        held.problem = folder.error().message;
        return InstanceClaim::Unavailable;
    }
    InstanceLockAttempt attempt = try_instance_lock(*folder);
    if (attempt.claim == InstanceClaim::First) {
        ProcessClaim& claim = process_claim();
        std::lock_guard lock(claim.mutex);
        claim.lock = std::move(attempt.lock);
        claim.runtime_dir = *folder;
    }
    return attempt.claim;
}

std::string instance_claim_problem() {
    ProcessClaim& claim = process_claim();
    std::lock_guard lock(claim.mutex);
    return claim.problem;
}

void release_single_instance() {
    ProcessClaim& claim = process_claim();
    std::lock_guard lock(claim.mutex);
    // Closing the descriptor frees the lock. `runtime_dir` stays, which lets
    // reclaim_single_instance try again.
    claim.lock.reset();
}

bool reclaim_single_instance() {
    ProcessClaim& claim = process_claim();
    std::lock_guard lock(claim.mutex);
    // Must come before the attempt, which would open the file afresh and be turned away by this
    // process's own lock.
    if (claim.lock.valid()) return true;
    // Empty until a claim has come out as First, so there is no folder to return to.
    if (claim.runtime_dir.empty()) return false;
    InstanceLockAttempt attempt = try_instance_lock(claim.runtime_dir);
    if (attempt.claim != InstanceClaim::First) return false;
    claim.lock = std::move(attempt.lock);
    return true;
}

bool single_instance_held() {
    ProcessClaim& claim = process_claim();
    std::lock_guard lock(claim.mutex);
    return claim.lock.valid();
}

bool lock_file_held(const std::string& lock_path) {
    struct stat st {};
    // The table names files by device and inode, not by path, so the path is resolved to those
    // numbers first.
    if (::lstat(lock_path.c_str(), &st) != 0) return false;
    const Result<std::string> table = read_whole_file("/proc/locks", 16u << 20);
    if (!table) return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters are marked "->".
    std::istringstream lines(*table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, id;
        if (!(fields >> number >> kind)) continue;
        // For a waiter the "->" lands in `kind`, so its line is skipped here and just granted
        // locks count.
        if (kind != "FLOCK") continue;
        if (!(fields >> mode >> access >> pid >> id)) continue;
        if (names_file(id, st)) return true;
    }
    return false;
}

}  // namespace tovimar
