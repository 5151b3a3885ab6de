#pragma once
// The path bar's breadcrumb segments of a pane, by what it lists, fitted into the character
// budget of the window's width; and whether the pane's up row can go up.

#include <cstddef>
#include <optional>
#include <vector>

#include "data/path_breadcrumbs.h"
#include "pane/mid_column_panel.h"

namespace tovimar {

// Local folders: the pieces of the location, or in File tree view of the cursor's folder;
// remote folders: "sftp://{user@}{host}:{port}" and one piece per remote folder; archives: the
// archive file's pieces (the last opening the archive root) and one per inner folder; search
// results: one "Search: …" piece opening the search location.
std::vector<BreadcrumbSegment> pane_breadcrumb_segments(const MidColumnPanel& pane);

// Characters the path bar may spend at a window width: the pane estimate
// (W − 410) × 0.5 held to 96..2400, then floor((estimate − 64) ÷ 7.5), at least 8.
size_t breadcrumb_budget(float window_width);

struct FittedBreadcrumbs {
    std::optional<BreadcrumbSegment> root;  // the first segment, always kept
    std::vector<BreadcrumbSegment> segments;  // the folder segments after it that fit
    bool dropped = false;                     // leading folder segments were left out
    bool operator==(const FittedBreadcrumbs&) const = default;
};

// The first segment is the root. A folder segment costs its characters + 3: leading ones go
// while more than one is left and the total is over the budget; then the last label is cut to
// L − 1 characters and "…", L being max(budget − (the others' cost + 3), 4), when it is longer.
FittedBreadcrumbs fit_breadcrumbs(std::vector<BreadcrumbSegment> segments, size_t budget);

// Search results and the root "/" have nothing above them.
bool up_row_disabled(const MidColumnPanel& pane);

}  // namespace tovimar
