#pragma once
// The tab context menu: which tab it acts on, its entries with their enabled state, and the tint
// swatch grid of its "Tint" submenu.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/color.h"
#include "workspace/center_shell.h"

namespace tovimar {

inline constexpr size_t kTintHues = 18;
inline constexpr size_t kTintShades = 8;

// 18 hue columns of 8 shades each, darkest first.
extern const std::array<std::array<std::string_view, kTintShades>, kTintHues> tab_tint_swatches;

// "tint{64 h + s}".
std::string tint_swatch_id(size_t hue, size_t shade);

// #82AAFF when the text does not parse.
Color tint_swatch_colour(std::string_view text);

// Only an exact text match frames a swatch.
bool tint_swatch_framed(std::string_view swatch, const std::optional<std::string>& tint);

// The right-pressed tab, else the active one.
size_t tab_menu_target(std::optional<size_t> right_pressed, size_t active);

enum class TabMenuCommand {
    rename,
    toggle_pin,
    duplicate,
    tint,  // opens the submenu
    close,
    close_others,
    separator,
};

struct TabMenuEntry {
    TabMenuCommand command;
    std::string label;    // translated; empty for a separator
    std::string icon_id;  // none for the submenu and separators
    bool enabled = true;
};

struct TabMenuModel {
    size_t target = 0;
    bool pinned = false;
    std::optional<std::string> current_tint;  // frames its swatch
    std::vector<TabMenuEntry> entries;
};

TabMenuModel build_tab_menu(const CenterShell& shell, size_t target);

}  // namespace tovimar
