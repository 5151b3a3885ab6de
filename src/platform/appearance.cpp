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

// A value of the portal's settings; none without a portal or an answer.
std::optional<QVariant> read_portal_setting(const QString& group, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = call_session_bus(call, portal_timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return unwrapped(reply.arguments().first());
}

}  // namespace

std::optional<SystemAppearance> read_system_appearance() {
    const std::optional<QVariant> value =
        read_portal_setting(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    if (!value) return {};
    bool ok = false;
    const uint scheme = value->toUInt(&ok);
    if (ok && scheme == 1) return SystemAppearance::dark;
    if (ok && scheme == 2) return SystemAppearance::light;
    return {};
}

bool read_reduced_motion() {
    const std::optional<QVariant> value = read_portal_setting(
        QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    return value && value->typeId() == QMetaType::Bool && !value->toBool();
}

}  // namespace tovimar
