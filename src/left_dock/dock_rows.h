#pragma once
// One tree of groups and shortcuts as the flat list of rows the dock paints: every node one row,
// the children of an open group after it, indented; with each row's place (for drops), colours,
// marks and insertion lines.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "left_dock/dock_pointer.h"
#include "left_dock/left_dock_model.h"

namespace tovimar {

inline constexpr int kDockRowHeight = 28;

struct DockRow {
    DockRowPlace place;  // id, parent, index, row number, is_group
    const SidebarNode* node = nullptr;
    uint32_t depth = 0;
    uint32_t place_color = 0;                // 0xRRGGBB
    std::optional<uint32_t> label_color;     // none: the kit's text colour
    bool missing = false;                    // shortcut whose target is gone (muted label)
    size_t shortcut_count = 0;               // group: shortcuts in its subtree
    int indent = 4;                          // px
    bool dragged = false;
    bool top_line = false;
    bool bottom_line = false;
    bool into_highlight = false;
    std::string element_id;  // "ld-g-{id}" or "ld-s-{id}"
};

// The rows of `tree` in drawing order; the pointers point into `tree`.
std::vector<DockRow> quick_launch_rows(const LeftDockModel& dock, const SidebarNodes& tree);

// The tooltip of a shortcut row: its path, or for a missing target the translated sentence.
std::string shortcut_tooltip(const std::string& path, bool is_dir, bool missing);

}  // namespace tovimar
