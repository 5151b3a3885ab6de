/*
 * Gives the settings window a builder for each page index from 0 to 5; nothing is built here,
 * since `show_page` calls the stored factory when its page is first needed.
 */
#include "settings/ui/settings_pages_view.h"

#include "settings/ui/about_page.h"
#include "settings/ui/advanced_page.h"
#include "settings/ui/appearance_page.h"
#include "settings/ui/behavior_page.h"
#include "settings/ui/keys_page.h"
#include "settings/ui/menus_page.h"
#include "settings/ui/settings_window_view.h"

namespace tovimar {

void register_settings_pages(SettingsWindow& window) {
    window.register_page(0, build_appearance_page);
    window.register_page(1, build_behavior_page);
    window.register_page(2, build_menus_page);
    window.register_page(3, build_keys_page);
    window.register_page(4, build_advanced_page);
    window.register_page(5, build_about_page);
}

}  // namespace tovimar
