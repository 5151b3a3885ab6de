/*
 * Turns a signed step into a wrapped tab index and has the shell switch to it.
 */
#include "workspace/tab_cycle.h"

namespace tovimar {

CenterChange cycle_workspace_tab(CenterShell& shell, int delta) {
    const auto n = static_cast<int64_t>(shell.tabs.size());
    if (n == 0) return {};
    // The added n lifts C++'s negative remainder: with 3 tabs, active 0 and delta -1 give -1 + 3,
    // so tab 2.
    const int64_t target = ((static_cast<int64_t>(shell.active) + delta) % n + n) % n;
    return shell.switch_to_tab(static_cast<size_t>(target));
}

}  // namespace tovimar
