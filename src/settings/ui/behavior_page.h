#pragma once
// The Behavior page (page 1): mouse, safety and start-up settings, each written at once.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_behavior_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
