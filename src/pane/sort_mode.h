#pragma once
// The order a pane lists its rows in; stored as one byte.

#include <cstdint>

namespace tovimar {

enum class SortMode : uint8_t {
    name = 0,
    size = 1,
    modified = 2,
    type = 3,
    created = 4,
    natural = 5,
    random = 6,
};

}  // namespace tovimar
