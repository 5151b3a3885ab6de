#pragma once
// The desktop's light or dark preference, from the settings portal (org.freedesktop.appearance
// color-scheme). No portal, no session bus or "no preference" leaves it unknown; it is never
// guessed from colours.

#include <optional>

namespace tovimar {

enum class SystemAppearance { light, dark };

// Asks the portal once; waits at most a second for its answer.
std::optional<SystemAppearance> read_system_appearance();

// Whether the desktop asks for reduced motion (its "enable-animations" switched off); false
// without a portal. Waits at most a second: call it off the UI thread.
bool read_reduced_motion();

}  // namespace tovimar
