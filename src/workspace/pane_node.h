#pragma once
// The split tree of a workspace tab: a leaf names one pane, a split holds two children and the
// first child's share of the space.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace tovimar {

// h: children side by side (first on the left); v: stacked (first on top).
enum class SplitDir : uint8_t { h = 0, v = 1 };

struct PaneNode;

struct PaneLeaf {
    std::string id;
    bool operator==(const PaneLeaf&) const = default;
};

// Owns its children; copying copies the whole subtree.
struct PaneSplit {
    SplitDir dir = SplitDir::h;
    float ratio = 0.5f;
    std::unique_ptr<PaneNode> first;
    std::unique_ptr<PaneNode> second;

    PaneSplit(SplitDir dir, float ratio, PaneNode first, PaneNode second);
    PaneSplit(const PaneSplit& other);
    PaneSplit(PaneSplit&&) noexcept;
    PaneSplit& operator=(const PaneSplit& other);
    PaneSplit& operator=(PaneSplit&&) noexcept;
    ~PaneSplit();

    bool operator==(const PaneSplit& other) const;
};

struct PaneNode {
    std::variant<PaneLeaf, PaneSplit> value;

    static PaneNode leaf(std::string id);
    static PaneNode split(SplitDir dir, float ratio, PaneNode first, PaneNode second);

    bool is_leaf() const { return std::holds_alternative<PaneLeaf>(value); }
    const PaneLeaf* as_leaf() const { return std::get_if<PaneLeaf>(&value); }
    PaneLeaf* as_leaf() { return std::get_if<PaneLeaf>(&value); }
    const PaneSplit* as_split() const { return std::get_if<PaneSplit>(&value); }
    PaneSplit* as_split() { return std::get_if<PaneSplit>(&value); }

    bool operator==(const PaneNode&) const = default;
};

}  // namespace tovimar
