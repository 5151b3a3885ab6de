#pragma once
// How a connection is named to the OpenSSH client programs.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

// "{user}@{host}"; the host alone when there is no user (the client then takes its own default).
std::string format_ssh_destination(const RemoteTarget& target);

// The remote side of an scp argument, "{destination}:{path}", with an IPv6 host in brackets.
std::string scp_remote_side(const RemoteTarget& target, std::string_view remote_path);

// Refuses a user or host that the client would read as an option or that cannot be a name: one
// that starts with "-", or holds blanks, control characters or an "@" in the host.
Status check_ssh_destination(const RemoteTarget& target);

}  // namespace tovimar
