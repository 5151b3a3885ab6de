#pragma once
// Private to the platform layer (its .cpp files only): one method call on the session bus.

#include <QDBusMessage>

namespace tovimar {

// Sends `call` over a connection of its own to the session bus the environment names now
// (libdbus would keep the first address it saw) and waits at most `timeout_ms` for the reply;
// an error message when there is no bus.
QDBusMessage call_session_bus(const QDBusMessage& call, int timeout_ms);

}  // namespace tovimar
