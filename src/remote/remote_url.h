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
    std::string path;  // begins with "/", or relative to the login folder ("." is that folder)
    bool operator==(const RemoteUrl&) const = default;
};

// Looks only at the text after "://": the authority runs to the first "/" and the rest is the
// path ("/" when there is none). The authority splits at its first "@" into the user part and the
// host part; a ":" in the user part starts the password; the host part splits at its first ":"
// into host and port (22 when missing or not a 16-bit number). A path "/~" is the login folder
// ".", and "/~/docs" the folder docs inside it. None without "://" or a host.
std::optional<RemoteUrl> parse_remote_url(std::string_view location);

// "sftp://{user@}{host}:{port}{path}" with the path as `parse_remote_url` reads it back: an
// absolute folder as it is, the login folder as "/~", a folder inside it as "/~/docs". Never a
// password.
std::string format_remote_url(std::string_view user, std::string_view host, uint16_t port,
                              std::string_view remote_path);

// The location with the password of its user part removed ("sftp://bob:pw@h/" gives
// "sftp://bob@h/"); any other text unchanged. For logs, history and everything stored.
std::string without_remote_password(std::string_view location);

}  // namespace tovimar
