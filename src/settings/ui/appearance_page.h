#pragma once
// The Appearance page (page 0): theme family, mode, accent, language, tab style, the pim's
// switches, fonts, size and density; or, after a family's "Edit", the token editor of the
// current family and mode.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_appearance_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
