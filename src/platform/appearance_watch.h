#pragma once
// Follows the desktop's appearance as it changes: the settings portal's SettingChanged signal
// for the colour scheme (org.freedesktop.appearance color-scheme) and for animations
// (org.gnome.desktop.interface enable-animations). Without a portal or a session bus nothing is
// ever reported; nothing is guessed.

#include <functional>
#include <memory>
#include <optional>

#include "platform/appearance.h"

namespace tovimar {

class SystemAppearanceWatch {
public:
    // `on_scheme` gets the new scheme (none for "no preference"), `on_motion` whether motion is
    // now reduced; either may be empty. Both run on the thread that made the watch, which must
    // run an event loop; the bus is listened to on a thread of its own.
    SystemAppearanceWatch(std::function<void(std::optional<SystemAppearance>)> on_scheme,
                          std::function<void(bool)> on_motion);
    ~SystemAppearanceWatch();
    SystemAppearanceWatch(const SystemAppearanceWatch&) = delete;
    SystemAppearanceWatch& operator=(const SystemAppearanceWatch&) = delete;

private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace tovimar
