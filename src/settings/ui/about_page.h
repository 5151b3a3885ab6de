#pragma once
// The About page (page 5): name and version, the components we ship, how this copy is installed
// (the record is read off the UI thread when the page shows and every 2 s), moving the install,
// uninstalling after a question, automatic updates and the update check.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_about_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
