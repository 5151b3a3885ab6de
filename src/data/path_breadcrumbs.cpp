/*
 * Splits a path into segments by growing one location string component by component, so that each
 * segment opens the folder reached so far.
 */
#include "data/path_breadcrumbs.h"

#include "platform/paths.h"

namespace tovimar {

std::vector<BreadcrumbSegment> path_breadcrumb_segments(std::string_view path) {
    if (path.empty()) return {};
    if (!PathRules::is_absolute(path)) {
        const std::string key = PathRules::key(path);
        return {{key, PathRules::folder_location(key)}};
    }
    std::vector<BreadcrumbSegment> segments{{"/", "/"}};
    std::string opens = "/";
    for (std::string& component : PathRules::components(path)) {
        // "/a/b" gives "/a/" here first, then "/a/b/", each built on the last.
        opens = PathRules::folder_location(PathRules::join(opens, component));
        segments.push_back({std::move(component), opens});
    }
    return segments;
}

}  // namespace tovimar
