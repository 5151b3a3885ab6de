#pragma once
// Operations on a tab's split tree: counting and equalising, shares set by handle path, removing
// and replacing leaves, the leaf ids in order, the handle drag, and the checks a saved layout must
// pass before it is restored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/pane_node.h"

namespace tovimar {

inline constexpr size_t kMaxPanes = 6;
inline constexpr float kMinSplitShare = 0.15f;
inline constexpr float kMaxSplitShare = 0.85f;

float clamp_split_share(float share);

// A leaf counts 1; a split along the counted axis adds its children, across it takes the larger.
unsigned count_pane_columns(const PaneNode& node);
unsigned count_pane_rows(const PaneNode& node);

// Every h (columns) or v (rows) split gets its first child's share of the counts, clamped.
void equalize_column_splits(PaneNode& node);
void equalize_row_splits(PaneNode& node);
void equalize_all_splits(PaneNode& node);

// Handle paths: the root is "0"; ".0" names a first child and ".1" a second one.
std::string child_handle_path(std::string_view parent, bool second);

// The first part of the path is not examined. False, with nothing changed, unless the path ends
// on a split; the share is clamped.
bool set_split_ratio_at_path(PaneNode& tree, std::string_view path, float share);

// The split that has the leaf as a direct child (depth first) is replaced by its other child.
bool remove_pane_leaf(PaneNode& tree, std::string_view pane_id);
bool replace_pane_leaf(PaneNode& tree, std::string_view pane_id, PaneNode replacement);

// First child before second.
std::vector<std::string> collect_pane_leaf_ids(const PaneNode& node);

// An h split 0.5 of "mid-left" and "mid-right".
PaneNode default_pane_layout();

// N of a pane id "mid-N" (decimal digits only); none for any other id.
std::optional<uint64_t> numbered_pane_id(std::string_view pane_id);

// A restored layout may hold at most six leaves, each once, each "mid-left", "mid-right" or
// "mid-N" (its depth is bounded when it is read).
bool is_restorable_layout(const PaneNode& layout);

// A handle being dragged: the coordinate along the split's axis where it began and the drawn
// share at that moment.
struct SplitDrag {
    std::string path;
    float start_coord = 0.0f;
    SplitDir axis = SplitDir::h;
    float start_share = 0.5f;
};

// The share for the pointer at `coord`, measured against the window's extent along the axis.
float split_drag_share(const SplitDrag& drag, float coord, float window_extent);

}  // namespace tovimar
