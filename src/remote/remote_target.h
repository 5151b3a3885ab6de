#pragma once
// The connection of a remote pane, one row of a remote listing, and a remote operation's outcome.

#include <cstdint>
#include <string>
#include <variant>

namespace tovimar {

// The password stays in memory only: never logged, saved or put into history.
struct RemoteTarget {
    std::string host;
    std::string user;
    std::string password;
    std::string key_path;
    std::string remote_path;
    uint16_t port = 22;
    bool operator==(const RemoteTarget&) const = default;
};

struct RemoteEntry {
    std::string name;
    std::string path;  // POSIX path on the server
    std::string permissions;
    std::string modified;  // as the server printed it
    uint64_t size = 0;
    bool is_dir = false;
    bool operator==(const RemoteEntry&) const = default;
};

// Success carries the message the pane shows; failure the error text.
struct RemoteOpSuccess {
    std::string message;
};
struct RemoteOpFailure {
    std::string error;
};
using RemoteOpResult = std::variant<RemoteOpSuccess, RemoteOpFailure>;

inline constexpr const char* kRemoteOpInterrupted = "remote op thread interrupted";

}  // namespace tovimar
