#pragma once
// What a failed remote operation says about its connection: the client's own words tell a
// refused login from a server that cannot be reached, so that only the first asks for
// credentials and the second shows the connection as lost.

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

enum class RemoteFailureKind { authentication, connection, other };

RemoteFailureKind remote_failure_kind(std::string_view error);

// For a connection failure, the line that says why ("connect to host h port 22: Connection
// refused"); none for other failures.
std::optional<std::string> remote_disconnect_reason(std::string_view error);

}  // namespace tovimar
