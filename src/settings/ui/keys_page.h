#pragma once
// The Keys page (page 3): the key profile, and every documented action with its Windows and Yazi
// keys, filtered by the bindings filter, then the rows of keymap.toml that bind nothing. A row's
// pencil and the card's keymap.toml button reveal the file: the desktop's file manager when one
// answers on the bus, else a pane of ours with the file under its cursor. keymap.toml is read off
// the UI thread when the page shows and every 2 s while it is shown; a changed file installs the
// key map again, so the keys, the page and the shortcut overlay follow it.

#include "settings/ui/settings_page.h"

namespace tovimar {

SettingsPage* build_keys_page(StoryWorkspace& workspace, QWidget* parent);

}  // namespace tovimar
