/*
 * Builds, copies and compares the pane tree, in which a split owns its two children, so copying a
 * split copies the whole subtree below it.
 */
#include "workspace/pane_node.h"

namespace tovimar {

PaneSplit::PaneSplit(SplitDir dir, float ratio, PaneNode first, PaneNode second)
    : dir(dir),
      ratio(ratio),
      first(std::make_unique<PaneNode>(std::move(first))),
      second(std::make_unique<PaneNode>(std::move(second))) {}

PaneSplit::PaneSplit(const PaneSplit& other)
    : dir(other.dir),
      ratio(other.ratio),
      first(std::make_unique<PaneNode>(*other.first)),
      second(std::make_unique<PaneNode>(*other.second)) {}

// Moving leaves the source's child pointers null, so it must not be copied or compared until it is
// assigned again.
PaneSplit::PaneSplit(PaneSplit&&) noexcept = default;

PaneSplit& PaneSplit::operator=(const PaneSplit& other) {
    // The copy is complete before anything here changes, so a failed allocation leaves this split
    // as it was.
    if (this != &other) *this = PaneSplit(other);
    return *this;
}

PaneSplit& PaneSplit::operator=(PaneSplit&&) noexcept = default;

PaneSplit::~PaneSplit() = default;

bool PaneSplit::operator==(const PaneSplit& other) const {
    // Ratios must match exactly; the children are then compared recursively.
    return dir == other.dir && ratio == other.ratio && *first == *other.first &&
           *second == *other.second;
}

PaneNode PaneNode::leaf(std::string id) { return PaneNode{PaneLeaf{std::move(id)}}; }

PaneNode PaneNode::split(SplitDir dir, float ratio, PaneNode first, PaneNode second) {
    return PaneNode{PaneSplit(dir, ratio, std::move(first), std::move(second))};
}

}  // namespace tovimar
