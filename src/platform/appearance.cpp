#include "platform/appearance.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/session_bus_call.h"

namespace tovimar {
namespace {

constexpr int portal_timeout_ms = 1000;

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

std::optional<SystemAppearance> read_system_appearance() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = call_session_bus(call, portal_timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    bool ok = false;
    const uint scheme = unwrapped(reply.arguments().first()).toUInt(&ok);
    if (ok && scheme == 1) return SystemAppearance::dark;
    if (ok && scheme == 2) return SystemAppearance::light;
    return {};
}

}  // namespace tovimar
