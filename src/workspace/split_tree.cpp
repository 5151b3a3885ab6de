/*
 * Measures, reshapes and checks the binary tree of panes, in which a node is either a leaf with an
 * id or a split with a direction, a share and two children. The operations are mostly recursive
 * and change the tree in place. Shares set here pass through clamp_split_share, so neither child
 * of a split can be squeezed away. Removing or replacing a leaf destroys nodes, so pointers into
 * the tree must not be kept across those calls.
 */
#include "workspace/split_tree.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tovimar {
namespace {

// For a leaf beside a vertical split of two leaves, the h count is 1 + 1 = 2 and the v count is
// max(1, 2) = 2.
unsigned count_along(const PaneNode& node, SplitDir axis) {
    const PaneSplit* split = node.as_split();
    if (!split) return 1;
    const unsigned a = count_along(*split->first, axis);
    const unsigned b = count_along(*split->second, axis);
    return split->dir == axis ? a + b : std::max({a, b, 1u});
}

// Weights each split by the columns or rows on its two sides, so nested splits come out even: for
// A | (B | C) the outer share is 1/3 and the inner 1/2, giving three equal columns. Six columns in
// a chain need a smallest share of 1/6, about 0.167, which the lower limit of 0.15 still allows.
void equalize_along(PaneNode& node, SplitDir axis) {
    PaneSplit* split = node.as_split();
    if (!split) return;
    if (split->dir == axis) {
        const float a = static_cast<float>(std::max(count_along(*split->first, axis), 1u));
        const float b = static_cast<float>(std::max(count_along(*split->second, axis), 1u));
        split->ratio = clamp_split_share(a / (a + b));
    }
    equalize_along(*split->first, axis);
    equalize_along(*split->second, axis);
}

bool is_leaf_named(const PaneNode& node, std::string_view id) {
    const PaneLeaf* leaf = node.as_leaf();
    return leaf && leaf->id == id;
}

void collect_into(const PaneNode& node, std::vector<std::string>& out) {
    if (const PaneLeaf* leaf = node.as_leaf()) {
        out.push_back(leaf->id);
        return;
    }
    // Dereferenced unchecked: a node that is not a leaf must be a split.
    const PaneSplit& split = *node.as_split();
    collect_into(*split.first, out);
    collect_into(*split.second, out);
}

}  // namespace

float clamp_split_share(float share) {
    if (!(share >= kMinSplitShare)) return kMinSplitShare;  // NaN lands here too
    return std::min(share, kMaxSplitShare);
}

unsigned count_pane_columns(const PaneNode& node) { return count_along(node, SplitDir::h); }
unsigned count_pane_rows(const PaneNode& node) { return count_along(node, SplitDir::v); }

void equalize_column_splits(PaneNode& node) { equalize_along(node, SplitDir::h); }
void equalize_row_splits(PaneNode& node) { equalize_along(node, SplitDir::v); }

// The order of the two passes does not matter, since each writes only splits of its own direction
// and the counts ignore shares.
void equalize_all_splits(PaneNode& node) {
    equalize_column_splits(node);
    equalize_row_splits(node);
}

std::string child_handle_path(std::string_view parent, bool second) {
    return std::string(parent) + (second ? ".1" : ".0");
}

// For "0.1.0" the leading "0" is dropped, "1" steps to the root's second child and "0" to that
// child's first. A path without a dot skips the loop and means the root itself.
bool set_split_ratio_at_path(PaneNode& tree, std::string_view path, float share) {
    PaneNode* node = &tree;
    size_t dot = path.find('.');
    while (dot != std::string_view::npos) {
        path.remove_prefix(dot + 1);
        dot = path.find('.');
        // On the last part there is no further dot, and substr with npos takes the rest of the
        // path.
        const std::string_view part = path.substr(0, dot);
        PaneSplit* split = node->as_split();
        if (!split) return false;
        if (part == "0") {
            node = split->first.get();
        } else if (part == "1") {
            node = split->second.get();
        } else {
            return false;
        }
    }
    PaneSplit* target = node->as_split();
    if (!target) return false;
    target->ratio = clamp_split_share(share);
    return true;
}

// A tree that is a single leaf is left alone and gives false, so the last pane cannot be removed
// this way.
bool remove_pane_leaf(PaneNode& tree, std::string_view pane_id) {
    PaneSplit* split = tree.as_split();
    if (!split) return false;
    if (is_leaf_named(*split->first, pane_id)) {
        // The surviving child is moved out to a local first because the tree owns it: assigning
        // over the tree directly would destroy the split while its child is still being read.
        // After the assignment the split pointer is dangling.
        PaneNode kept = std::move(*split->second);
        tree = std::move(kept);
        return true;
    }
    if (is_leaf_named(*split->second, pane_id)) {
        PaneNode kept = std::move(*split->first);
        tree = std::move(kept);
        return true;
    }
    return remove_pane_leaf(*split->first, pane_id) || remove_pane_leaf(*split->second, pane_id);
}

// Unlike removal, this also matches the root, so a tree of one leaf can be replaced whole.
bool replace_pane_leaf(PaneNode& tree, std::string_view pane_id, PaneNode replacement) {
    if (is_leaf_named(tree, pane_id)) {
        tree = std::move(replacement);
        return true;
    }
    PaneSplit* split = tree.as_split();
    if (!split) return false;
    // Only one side may take the replacement: try the first without giving it away.
    if (replace_pane_leaf(*split->first, pane_id, replacement)) return true;
    return replace_pane_leaf(*split->second, pane_id, std::move(replacement));
}

std::vector<std::string> collect_pane_leaf_ids(const PaneNode& node) {
    std::vector<std::string> out;
    collect_into(node, out);
    return out;
}

PaneNode default_pane_layout() {
    return PaneNode::split(SplitDir::h, 0.5f, PaneNode::leaf("mid-left"),
                           PaneNode::leaf("mid-right"));
}

// "mid-12" gives 12 and "mid-007" gives 7, while "mid-", "mid-left" and "mid--1" give none.
std::optional<uint64_t> numbered_pane_id(std::string_view pane_id) {
    constexpr std::string_view prefix = "mid-";
    if (!pane_id.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = pane_id.substr(prefix.size());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The characters are already known to be digits, so this catches numbers too large for 64
    // bits.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

bool is_restorable_layout(const PaneNode& layout) {
    const std::vector<std::string> ids = collect_pane_leaf_ids(layout);
    if (ids.size() > kMaxPanes) return false;
    // The views point into the strings of ids, which must stay unchanged while the set is in use.
    std::set<std::string_view> seen;
    for (const std::string& id : ids) {
        const bool known = id == "mid-left" || id == "mid-right" || numbered_pane_id(id);
        if (!known || !seen.insert(id).second) return false;
    }
    return true;
}

// The share is worked out from the drag's start, not from the previous move, so rounding and
// clamping do not add up. From 0.5 at coordinate 400, a pointer at 500 in an extent of 1000 gives
// 0.6. The extent is at least 1, which avoids a division by zero.
float split_drag_share(const SplitDrag& drag, float coord, float window_extent) {
    const float extent = std::max(window_extent, 1.0f);
    return clamp_split_share(drag.start_share + (coord - drag.start_coord) / extent);
}

}  // namespace tovimar
