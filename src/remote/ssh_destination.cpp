/*
 * Writes a target's user and host the way ssh and scp take them, and checks both for use on a
 * command line. The two formatters test nothing themselves, so check_ssh_destination has to pass
 * first.
 */
#include "remote/ssh_destination.h"

#include "data/translation.h"

namespace tovimar {
namespace {

// Empty text passes, since a target may have no user; the empty host is refused by the caller.
bool usable_name_part(std::string_view text) {
    if (!text.empty() && text.front() == '-') return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f) return false;
    }
    return true;
}

std::string user_prefix(const RemoteTarget& target) {
    return target.user.empty() ? std::string() : target.user + "@";
}

}  // namespace

std::string format_ssh_destination(const RemoteTarget& target) {
    return user_prefix(target) + target.host;
}

std::string scp_remote_side(const RemoteTarget& target, std::string_view remote_path) {
    // A colon marks an IPv6 host: "::1" with "/tmp" gives "[::1]:/tmp", where scp would otherwise
    // end the host at the first colon.
    const bool ipv6 = target.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + target.host + "]" : target.host;
    return user_prefix(target) + host + ":" + std::string(remote_path);
}

Status check_ssh_destination(const RemoteTarget& target) {
    const bool host_ok = !target.host.empty() && usable_name_part(target.host) &&
                         target.host.find('@') == std::string::npos;
    if (host_ok && usable_name_part(target.user)) return {};
    return Error{
        tr_positional("invalid remote user or host: {}", {format_ssh_destination(target)})};
}

}  // namespace tovimar
