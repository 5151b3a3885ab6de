#pragma once
// One desktop instance per user: an exclusive flock on <runtime folder>/app.lock, held for the
// life of the process. A start that finds the lock taken is a second instance.

#include <string>

#include "platform/unique_fd.h"

namespace tovimar {

enum class InstanceClaim {
    First,        // this process holds the lock
    Second,       // another process holds it
    Unavailable,  // no safe runtime folder or the lock file cannot be opened: go on without
};

struct InstanceLockAttempt {
    InstanceClaim claim = InstanceClaim::Unavailable;
    UniqueFd lock;  // open and locked when First
};

// One attempt on `<runtime_dir>/app.lock` (never follows a symlink, never waits).
InstanceLockAttempt try_instance_lock(const std::string& runtime_dir);

// The process-wide claim: the runtime folder is made and checked, and the lock of a First claim
// is kept until released.
InstanceClaim claim_single_instance();

// Why the claim was Unavailable for want of a safe runtime folder (which folder and why); "" when
// it was not.
std::string instance_claim_problem();

// Lets the lock go (before a relaunch) and takes it back (when the relaunch failed); true when
// this process holds it again.
void release_single_instance();
bool reclaim_single_instance();
bool single_instance_held();

// True when a process holds the flock of the lock file at `lock_path`, asked of /proc/locks so
// that looking never takes the lock away from a starting copy.
bool lock_file_held(const std::string& lock_path);

// Path of the lock file inside a runtime folder.
std::string instance_lock_path(const std::string& runtime_dir);

}  // namespace tovimar
