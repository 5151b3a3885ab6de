#pragma once
// One hit of a name search.

#include <cstdint>
#include <string>

namespace tovimar {

struct IndexHit {
    std::string path;  // absolute
    bool is_dir = false;
    uint64_t size = 0;
    bool operator==(const IndexHit&) const = default;
};

}  // namespace tovimar
