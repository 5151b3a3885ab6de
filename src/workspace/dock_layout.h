#pragma once
// The dock area's layout as the workspace holds it: the centre panel and up to three docks (left,
// bottom, right), each with its panel name, size, open flag and whether it may close. The dock
// widget renders it; every toggle and size change is made here first.

#include <optional>
#include <string>
#include <string_view>

#include "data/json_strict.h"

namespace tovimar {

enum class DockPlacement { left, bottom, right };

inline constexpr int kDockLayoutVersion = 23;
inline constexpr float kLeftDockStartWidth = 232;
inline constexpr float kRightDockStartWidth = 320;
inline constexpr float kBottomDockHeight = 220;

struct DockState {
    std::string panel_name;
    float size = 200;  // px: a width on the sides, a height at the bottom
    bool open = true;
    bool collapsible = true;
    bool operator==(const DockState&) const = default;
};

struct DockLayout {
    std::optional<int> version;
    std::string center;
    std::optional<DockState> left;
    std::optional<DockState> bottom;
    std::optional<DockState> right;

    std::optional<DockState>& dock(DockPlacement placement);
    const std::optional<DockState>& dock(DockPlacement placement) const;
    bool is_open(DockPlacement placement) const;
    bool operator==(const DockLayout&) const = default;
};

// Version 23; "center-shell" in the middle; "left-dock" 232 px open; "preview" 320 px, set up
// and then toggled, so it starts closed; no bottom dock.
DockLayout initial_dock_layout();

// A collapsible dock flips its open flag; one that is not is only ever opened; no dock: nothing.
void toggle_dock(DockLayout& layout, DockPlacement placement);

// An open bottom dock is removed; a closed one opens; without one, "bottom-dock" is created
// 220 px high, open and collapsible.
void toggle_bottom_dock(DockLayout& layout);

// Closes the right dock when it is open.
void close_right_dock(DockLayout& layout);

// `version`, `center`, then `left_dock`, `right_dock`, `bottom_dock` for the docks that exist,
// each {`panel` {`panel_name`}, `placement`, `size`, `open`}.
Json dock_layout_json(const DockLayout& layout);

// "docks-step1.json" beside the executable ("docks-step1.json" in the working folder when its
// folder is unknown), folder created first, written whole; any failure is ignored.
void write_dock_layout_file(const DockLayout& layout);

}  // namespace tovimar
