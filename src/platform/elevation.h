#pragma once
// Running as root and relaunching through pkexec.

#include <sys/types.h>

#include <optional>

namespace tovimar {

// True when the effective user is root.
bool is_process_elevated();

// The user who elevated this process: PKEXEC_UID when running as root under pkexec.
std::optional<uid_t> elevating_user_id();

// The user whose files and folders this process uses: the elevating user, else the effective one.
uid_t invoking_user_id();

}  // namespace tovimar
