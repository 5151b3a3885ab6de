#pragma once
// The Yazi view settings pushed to the pane model and every pane: after any change of them and
// when the workspace is built.

#include "data/yazi_config.h"
#include "pane/pane_selection.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// `[preview]` for the pane model: wrap when the trimmed `wrap` is "yes" in any case or "true";
// `tab_size` a trimmed whole number (else 2); `max_width` and `max_height` trimmed numbers (else
// 600 and 900).
PreviewSettings preview_settings_from_yazi(const YaziConfig& config);

// The preview values into the pane model, then the sort, hidden-item, line-mode, scroll-margin
// and mouse values into every pane in split-tree order.
void apply_view_settings(WorkspaceState& state);

// The menu, click and use-system-menu settings into every pane of the shown tab that does not
// hold them yet (a pane just built, or settings just saved). Each refresh runs it.
void follow_menu_settings(WorkspaceState& state);

}  // namespace tovimar
