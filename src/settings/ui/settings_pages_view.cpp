#include "settings/ui/settings_pages_view.h"

#include "settings/ui/appearance_page.h"
#include "settings/ui/behavior_page.h"
#include "settings/ui/settings_window_view.h"

namespace tovimar {

void register_settings_pages(SettingsWindow& window) {
    window.register_page(0, build_appearance_page);
    window.register_page(1, build_behavior_page);
}

}  // namespace tovimar
