#pragma once
// Reading a remote location text ("sftp://user:password@host:port/path") and writing it back
// without its password.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct RemoteUrl {
    std::string user;
    std::string password;  // "" when the text names none; kept in memory only
    std::string host;
    uint16_t port = 22;
    std::string path;  // begins with "/"
    bool operator==(const RemoteUrl&) const = default;
};

// Looks only at the text after "://": the authority runs to the first "/" and the rest is the
// path ("/" when there is none). The authority splits at its first "@" into the user part and the
// host part; a ":" in the user part starts the password; the host part splits at its first ":"
// into host and port (22 when missing or not a 16-bit number). None without "://" or a host.
std::optional<RemoteUrl> parse_remote_url(std::string_view location);

// The location with the password of its user part removed ("sftp://bob:pw@h/" gives
// "sftp://bob@h/"); any other text unchanged. For logs, history and everything stored.
std::string without_remote_password(std::string_view location);

}  // namespace tovimar
