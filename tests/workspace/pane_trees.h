#pragma once
// Pane trees written as expressions: h(0.5f, leaf("a"), v(0.3f, leaf("b"), leaf("c"))).

#include <utility>

#include "workspace/pane_node.h"

namespace tovimar::testing {

inline PaneNode leaf(const char* id) { return PaneNode::leaf(id); }
inline PaneNode h(float r, PaneNode a, PaneNode b) {
    return PaneNode::split(SplitDir::h, r, std::move(a), std::move(b));
}
inline PaneNode v(float r, PaneNode a, PaneNode b) {
    return PaneNode::split(SplitDir::v, r, std::move(a), std::move(b));
}

}  // namespace tovimar::testing
