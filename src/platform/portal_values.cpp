/*
 * Turns the settings portal's D-Bus values into appearance and motion settings, taking each out of
 * its variants first.
 */
#include "platform/portal_values.h"

#include <QDBusVariant>

namespace tovimar {

QVariant unwrapped_portal_value(QVariant value) {
    // Peels one layer per pass, so any depth of nesting ends in the plain value.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<SystemAppearance> appearance_from_portal(const QVariant& value) {
    bool ok = false;
    const uint scheme = unwrapped_portal_value(value).toUInt(&ok);
    if (ok && scheme == 1) return SystemAppearance::dark;
    if (ok && scheme == 2) return SystemAppearance::light;
    return {};
}

bool reduced_motion_from_portal(const QVariant& value) {
    const QVariant plain = unwrapped_portal_value(value);
    // A value of another type, even 0, counts as animations on.
    return plain.typeId() == QMetaType::Bool && !plain.toBool();
}

}  // namespace tovimar
