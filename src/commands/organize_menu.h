#pragma once
// The toolbar's Organize menu: its entries in order, each with the command it runs on the
// workspace. The menu itself is drawn by `build_organize_menu` in the UI.

#include <functional>
#include <string>
#include <vector>

#include "workspace/workspace_state.h"

namespace tovimar {

struct OrganizeEntry {
    std::string label;  // untranslated
    std::string icon;   // the verb of its menu icon; empty for none
    std::function<void(WorkspaceState&)> run;
    bool separator_before = false;
};

// Open, Select all, Invert selection, Copy full path | Extract zip, Bulk rename | Recycle Bin,
// Empty Recycle Bin | Keymap, User guide.
std::vector<OrganizeEntry> organize_menu_entries();

}  // namespace tovimar
