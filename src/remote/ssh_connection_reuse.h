#pragma once
// Connection reuse: the first child of a connection leaves an OpenSSH control master behind for
// a minute, and later children of the same user, host, port and login ride on it instead of
// logging in again.

#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

// The master's socket: <runtime folder>/ssh/<16 hex digits of the connection's identity>. None
// when the runtime folder cannot be used or the path would not fit a socket address.
std::optional<std::string> ssh_control_path(const RemoteTarget& target);

// The reuse options for one child; a fresh child (one that must prove its credentials) gets
// "ControlPath=none" and neither uses nor leaves a master.
std::vector<std::string> connection_reuse_args(const RemoteTarget& target, bool fresh);

// Asks the target's master to end ("ssh -O exit") and waits for that request.
Status end_remote_master(const RemoteTarget& target);

// Asks every master this process may have started to end, without waiting (at quit).
void end_remote_masters();

}  // namespace tovimar
