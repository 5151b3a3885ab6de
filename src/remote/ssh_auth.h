#pragma once
// Which way a child logs in, decided afresh for each child: a key file, a password through the
// askpass broker, or neither.

#include <string>

#include "remote/remote_target.h"

namespace tovimar {

enum class SshAuthMode { key, password, none };

// Key when the trimmed key path is not empty (a password is then ignored), else password when
// one is set, else none.
SshAuthMode ssh_auth_mode(const RemoteTarget& target);

// The key path without white space at either end.
std::string trimmed_key_path(const RemoteTarget& target);

const char* ssh_auth_mode_name(SshAuthMode mode);

}  // namespace tovimar
