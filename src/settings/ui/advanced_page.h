#pragma once
// The Advanced page (page 4): the pane options of yazi.toml, "Reload", and the outside programs
// found, probed off the UI thread when the page shows and every 2 s while it is shown.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_advanced_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
