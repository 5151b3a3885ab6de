#include "platform/appearance.h"

#include <QDBusMessage>

#include "platform/portal_values.h"
#include "platform/session_bus_call.h"

namespace tovimar {
namespace {

constexpr int portal_timeout_ms = 1000;

// A value of the portal's settings; none without a portal or an answer.
std::optional<QVariant> read_portal_setting(const QString& group, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << group << key;
    const QDBusMessage reply = call_session_bus(call, portal_timeout_ms);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first();
}

}  // namespace

std::optional<SystemAppearance> read_system_appearance() {
    const std::optional<QVariant> value = read_portal_setting(
        QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    return value ? appearance_from_portal(*value) : std::nullopt;
}

bool read_reduced_motion() {
    const std::optional<QVariant> value = read_portal_setting(
        QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    return value && reduced_motion_from_portal(*value);
}

}  // namespace tovimar
