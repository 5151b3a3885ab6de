#pragma once
// Owners of files: account and group names of ids (cached per id), and the POSIX mode text.

#include <sys/types.h>

#include <optional>
#include <string>

namespace tovimar {

// The account name of `uid`; none when the system knows no such account.
std::optional<std::string> user_name(uid_t uid);

// The group name of `gid`; none when the system knows no such group.
std::optional<std::string> group_name(gid_t gid);

// "drwxr-xr-x" form of a st_mode: type letter, then owner, group and other bits with setuid,
// setgid and sticky shown as s/S and t/T.
std::string mode_string(mode_t mode);

}  // namespace tovimar
