#pragma once
// The settings window's pages in their fixed order, and which navigation rows a search shows.

#include <array>
#include <cstdint>
#include <string_view>

namespace tovimar {

struct SettingsPageEntry {
    std::string_view label;  // English key, shown translated
    uint8_t index;
};

inline constexpr std::array<SettingsPageEntry, 6> kSettingsPages{{
    {"Appearance", 0},
    {"Behavior", 1},
    {"Menus", 2},
    {"Keys", 3},
    {"Advanced", 4},
    {"About", 5},
}};

inline constexpr uint8_t kAboutPage = 5;

// True when the row of the page labelled `label` shows for `search`: the search trimmed is empty,
// or the lower-cased translated label holds the lower-cased trimmed search.
bool settings_nav_shows(std::string_view label, std::string_view search);

}  // namespace tovimar
