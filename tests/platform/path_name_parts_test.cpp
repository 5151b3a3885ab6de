/*
 * Checks how a bare file name is split into stem and extension at its last dot. A dot at the very
 * start does not begin an extension, and the name .. is kept whole.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace tovimar {
namespace {

TEST(PathNameParts, StemAndExtension) {
    struct Case {
        const char* name;
        const char* stem;
        const char* extension;  // nullptr: none
    };
    const Case cases[] = {
        {"notes.txt", "notes", "txt"},
        {"a.tar.gz", "a.tar", "gz"},
        {"Makefile", "Makefile", nullptr},
        {".profile", ".profile", nullptr},
        {"..", "..", nullptr},
        {"a.", "a", ""},
        {"..x", ".", "x"},
        {"", "", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathRules::stem(c.name), c.stem) << c.name;
        const auto extension = PathRules::extension(c.name);
        // None and empty are different answers: a. has an empty extension, Makefile has none. In
        // ..x the last dot is the second character, which leaves . as the stem.
        EXPECT_EQ(extension.has_value(), c.extension != nullptr) << c.name;
        if (extension && c.extension) {
            EXPECT_EQ(*extension, c.extension) << c.name;
        }
    }
}

}  // namespace
}  // namespace tovimar
