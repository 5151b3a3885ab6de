/*
 * Runs a table of strings through split_nonempty and compares the pieces: a leading, trailing or
 * doubled delimiter adds no piece, and order is kept.
 */
#include "platform/split_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovimar {
namespace {

TEST(SplitText, LeavesOutEmptyPieces) {
    struct Case {
        std::string text;
        char delimiter;
        std::vector<std::string_view> pieces;
    };
    const std::vector<Case> cases = {
        {"", ':', {}},
        {":::", ':', {}},
        {"/usr/bin", ':', {"/usr/bin"}},
        {"/usr/bin::/bin:", ':', {"/usr/bin", "/bin"}},
        {":a", ':', {"a"}},
        {"36 35 98:0 /mnt  ext4", ' ', {"36", "35", "98:0", "/mnt", "ext4"}},
        {"text/plain;image/png;", ';', {"text/plain", "image/png"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_nonempty(c.text, c.delimiter), c.pieces) << c.text;
    }
}

}  // namespace
}  // namespace tovimar
