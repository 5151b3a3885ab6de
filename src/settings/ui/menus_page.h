#pragma once
// The Menus page (page 2): the system-menu switch and the custom context menu's items with their
// grip, category, scope, separator, order and on/off tools; a grip drag moves a row, and a right
// click shows the menu the panes would show.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_menus_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
