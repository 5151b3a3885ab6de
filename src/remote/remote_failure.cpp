#include "remote/remote_failure.h"

#include <array>

#include "data/utf8.h"
#include "platform/split_text.h"

namespace tovimar {
namespace {

constexpr std::array<std::string_view, 6> authentication_marks{
    "Permission denied (", "Too many authentication failures", "Authentication failed",
    "no such identity", "Load key ", "incorrect passphrase"};

constexpr std::array<std::string_view, 14> connection_marks{
    "Connection refused",        "Connection timed out",  "Connection closed",
    "Connection reset",          "Could not resolve hostname", "No route to host",
    "Network is unreachable",    "Host is down",          "Broken pipe",
    "kex_exchange_identification", "Connection to ",       "timed out",
    "Name or service not known", "lost connection"};

bool holds_any(std::string_view text, const auto& marks) {
    for (std::string_view mark : marks) {
        if (text.find(mark) != std::string_view::npos) return true;
    }
    return false;
}

// An ssh child that ended with 255 met trouble in the client or the connection, not in the
// remote command.
bool ssh_gave_up(std::string_view error) {
    return error.find("(exit code: 255)") != std::string_view::npos;
}

}  // namespace

RemoteFailureKind remote_failure_kind(std::string_view error) {
    if (holds_any(error, authentication_marks)) return RemoteFailureKind::authentication;
    if (holds_any(error, connection_marks) || ssh_gave_up(error)) {
        return RemoteFailureKind::connection;
    }
    return RemoteFailureKind::other;
}

std::optional<std::string> remote_disconnect_reason(std::string_view error) {
    if (remote_failure_kind(error) != RemoteFailureKind::connection) return std::nullopt;
    std::string_view chosen;
    for (std::string_view line : split_nonempty(error, '\n')) {
        line = trim_white_space(line);
        if (line.empty()) continue;
        if (chosen.empty()) chosen = line;
        if (holds_any(line, connection_marks)) {
            chosen = line;
            break;
        }
    }
    // The wrappers around the client's words say nothing a reader needs here.
    if (chosen.starts_with("ssh failed (")) {
        const size_t colon = chosen.find("): ");
        if (colon != std::string_view::npos) chosen.remove_prefix(colon + 3);
    }
    for (std::string_view prefix : {"download failed: ", "upload failed: ", "ssh: ", "scp: ",
                                    "/usr/bin/scp: "}) {
        if (chosen.starts_with(prefix)) chosen.remove_prefix(prefix.size());
    }
    return std::string(trim_white_space(chosen));
}

}  // namespace tovimar
