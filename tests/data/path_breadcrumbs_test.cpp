/*
 * Splits a path into clickable segments, each pairing a label with the path up to it.
 */
#include "data/path_breadcrumbs.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PathBreadcrumbs, Cases) {
    using S = std::vector<BreadcrumbSegment>;
    struct Case {
        const char* path;
        S segments;
    };
    // Repeated slashes collapse and each target ends in a slash, even if the input did not. A
    // backslash is ordinary text.
    const Case cases[] = {
        {"/home/a/", S{{"/", "/"}, {"home", "/home/"}, {"a", "/home/a/"}}},
        {"/home//a", S{{"/", "/"}, {"home", "/home/"}, {"a", "/home/a/"}}},
        {"/", S{{"/", "/"}}},
        {"", S{}},
        {"/x\\y/", S{{"/", "/"}, {"x\\y", "/x\\y/"}}},
        {"docs/", S{{"docs", "docs/"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(path_breadcrumb_segments(c.path), c.segments) << c.path;
}

}  // namespace
}  // namespace tovimar
