#include "remote/ssh_auth.h"

#include "data/utf8.h"

namespace tovimar {

std::string trimmed_key_path(const RemoteTarget& target) {
    return std::string(trim_white_space(target.key_path));
}

SshAuthMode ssh_auth_mode(const RemoteTarget& target) {
    if (!trimmed_key_path(target).empty()) return SshAuthMode::key;
    if (!target.password.empty()) return SshAuthMode::password;
    return SshAuthMode::none;
}

const char* ssh_auth_mode_name(SshAuthMode mode) {
    switch (mode) {
        case SshAuthMode::key:
            return "key";
        case SshAuthMode::password:
            return "password";
        case SshAuthMode::none:
            return "none";
    }
    return "none";
}

}  // namespace tovimar
