#pragma once
// The segments of a path bar's breadcrumbs.

#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct BreadcrumbSegment {
    std::string label;
    std::string opens;  // a folder location, ending with "/"
    bool operator==(const BreadcrumbSegment&) const = default;
};

// An absolute path gives "/" first, then one segment per component, each opening the path up to
// it; a relative path gives itself as one segment; an empty path gives none.
std::vector<BreadcrumbSegment> path_breadcrumb_segments(std::string_view path);

}  // namespace tovimar
