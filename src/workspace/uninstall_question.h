#pragma once
// "Uninstall..." asks first: the question warns that Data and its trash go too; its Yes runs
// what the window registered (starting the uninstaller and closing), No leaves everything.

#include <functional>
#include <string_view>

#include "workspace/workspace_state.h"

namespace tovimar {

inline constexpr std::string_view kUninstallConfirm = "uninstall";

void ask_uninstall(WorkspaceState& state);

// What Yes starts; set once by the window (none in a window without the About page).
void set_uninstall_start(std::function<void()> start);
void uninstall_confirmed(WorkspaceState& state);

}  // namespace tovimar
