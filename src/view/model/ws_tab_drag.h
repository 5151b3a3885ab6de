#pragma once
// A workspace tab being dragged: what the ghost under the pointer draws, and the payload a drop
// reads back (the tab's position when the drag started).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/app_settings.h"
#include "settings/app_palette.h"
#include "workspace/center_shell.h"

namespace tovimar {

inline constexpr std::string_view kWsTabDragMime = "application/x-tovimar-ws-tab";

struct WsTabDrag {
    Color badge_bg;
    Color badge_fg;
    size_t index = 0;
    size_t number = 0;  // index + 1
    std::string label;
    WorkspaceTabStyle variant = WorkspaceTabStyle::Segmented;
    bool pinned = false;
    bool active = false;
    bool operator==(const WsTabDrag&) const = default;
};

// Tab `index` must exist.
WsTabDrag make_ws_tab_drag(const CenterShell& shell, size_t index, WorkspaceTabStyle variant,
                           const AppPalette& palette);

// The index as decimal text.
std::string ws_tab_drag_payload(const WsTabDrag& drag);

// None unless the text is a decimal index below `tab_count`.
std::optional<size_t> ws_tab_drag_index(std::string_view payload, size_t tab_count);

}  // namespace tovimar
