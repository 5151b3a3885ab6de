/*
 * Captures a workspace tab's look and position for a drag, and turns the position into text and
 * back. Only the index travels in the payload.
 */
#include "view/model/ws_tab_drag.h"

#include <charconv>

#include "view/model/tab_strip_rules.h"

namespace tovimar {

WsTabDrag make_ws_tab_drag(const CenterShell& shell, size_t index, WorkspaceTabStyle variant,
                           const AppPalette& palette) {
    const WorkspaceTab& tab = shell.tabs[index];
    // A tab without its own tint passes null to tab_colours.
    const auto tint = shell.tints.find(tab.id);
    const TabColours colours =
        tab_colours(tint != shell.tints.end() ? &tint->second : nullptr, palette);
    return {
        .badge_bg = colours.background,
        .badge_fg = colours.text,
        .index = index,
        .number = index + 1,
        .label = tab.label,
        .variant = variant,
        .pinned = shell.pinned.contains(tab.id),
        .active = index == shell.active,
    };
}

std::string ws_tab_drag_payload(const WsTabDrag& drag) { return std::to_string(drag.index); }

std::optional<size_t> ws_tab_drag_index(std::string_view payload, size_t tab_count) {
    size_t index = 0;
    const char* end = payload.data() + payload.size();
    // The whole text must be one number: "3x" stops before the end, "-1" does not parse as
    // unsigned, and "7" fails with five tabs.
    const auto [ptr, error] = std::from_chars(payload.data(), end, index);
    if (payload.empty() || error != std::errc{} || ptr != end || index >= tab_count) {
        return std::nullopt;
    }
    return index;
}

}  // namespace tovimar
