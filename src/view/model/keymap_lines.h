#pragma once
// The lines of the keyboard-shortcut overlay: the reference rows narrowed by group, key scheme
// and search text, each with the key the Windows bindings and the Yazi hints give it. A row of
// the "Yazi only" group shows no Windows key, though the Yazi-style key it documents is bound.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/keymap_reference.h"

namespace tovimar {

// Sidebar order; an index past the end counts as "All".
inline constexpr std::array<std::string_view, 9> kKeymapGroups{
    "All", "Navigation", "Selection", "Clipboard", "Files", "Tabs & panes", "Search", "View",
    "Yazi only"};
inline constexpr std::array<std::string_view, 3> kKeymapScopes{"Both", "Windows", "Yazi"};
inline constexpr size_t kKeymapScopeWindows = 1;
inline constexpr size_t kKeymapScopeYazi = 2;

struct KeymapLine {
    std::string_view label;  // English
    std::string windows;     // empty: nothing bound
    std::string yazi;        // empty: no key
    bool operator==(const KeymapLine&) const = default;
};

std::vector<KeymapLine> keymap_lines(const KeyMap& key_map, const YaziKeysByCommand& yazi_keys,
                                     size_t group, size_t scope, std::string_view search);

}  // namespace tovimar
