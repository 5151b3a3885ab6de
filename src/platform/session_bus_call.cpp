/*
 * Makes one blocking D-Bus call over a connection opened for it and dropped afterwards.
 */
#include "platform/session_bus_call.h"

#include <QDBusConnection>
#include <atomic>
#include <cstdlib>

namespace tovimar {

QDBusMessage call_session_bus(const QDBusMessage& call, int timeout_ms) {
    // Qt shares connections by name, so the serial gives each call its own.
    static std::atomic<unsigned> serial{0};
    const QString name = QStringLiteral("tovimar-bus-%1").arg(serial.fetch_add(1));
    QDBusMessage reply = call.createErrorReply(QDBusError::Disconnected, "no session bus");
    {
        // The inner scope releases `bus` before disconnectFromBus, because Qt keeps a connection
        // open while references to it remain.
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        QDBusConnection bus =
            address && *address ? QDBusConnection::connectToBus(QString::fromUtf8(address), name)
                                : QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) reply = bus.call(call, QDBus::Block, timeout_ms);
    }
    QDBusConnection::disconnectFromBus(name);
    return reply;
}

}  // namespace tovimar
