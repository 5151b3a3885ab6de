#pragma once
// A context-menu row being dragged to a new place on the Menus page; at most one at a time.

#include <optional>
#include <string>
#include <utility>

namespace tovimar {

struct MenuRowDrag {
    std::string item_id;
    std::string label;     // as shown, translated
    std::string icon_key;  // the id its icon is looked up by
    bool separator = false;
    std::optional<std::string> drop_target;  // lands before this item; none: at the end
    std::optional<std::pair<float, float>> pointer;
    std::optional<std::pair<float, float>> press;
    bool moved = false;  // the pointer has left the 4 px press zone
    bool operator==(const MenuRowDrag&) const = default;
};

}  // namespace tovimar
