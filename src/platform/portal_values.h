#pragma once
// Private to the platform layer: the settings portal's values as its Read reply and its
// SettingChanged signal carry them.

#include <QVariant>
#include <optional>

#include "platform/appearance.h"

namespace tovimar {

// The value inside the one or two variants the portal wraps it in, depending on its version.
QVariant unwrapped_portal_value(QVariant value);

// "color-scheme": 1 dark, 2 light, anything else unknown.
std::optional<SystemAppearance> appearance_from_portal(const QVariant& value);

// "enable-animations": reduced only when it is the boolean false.
bool reduced_motion_from_portal(const QVariant& value);

}  // namespace tovimar
