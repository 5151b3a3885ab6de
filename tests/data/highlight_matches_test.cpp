/*
 * Checks that a name is cut into matched and unmatched pieces which together spell the original
 * text, with its own letter case, whatever the case of the query. A blank query marks nothing.
 */
#include "data/highlight_matches.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(HighlightMatches, Cases) {
    using P = std::vector<MatchPiece>;
    struct Case {
        const char* text;
        const char* query;
        P pieces;
    };
    const Case cases[] = {
        {"ReadMe.md", "ME", P{{"Read", false}, {"Me", true}, {".md", false}}},
        {"ReadMe.md", "  ", P{{"ReadMe.md", false}}},
        {"ReadMe.md", "", P{{"ReadMe.md", false}}},
        {"aaaa", "aa", P{{"aa", true}, {"aa", true}}},
        {"aaa", "aa", P{{"aa", true}, {"a", false}}},
        {"abc", "x", P{{"abc", false}}},
        {"abc", "ABC", P{{"abc", true}}},
    };
    // Matches run left to right without overlap, so "aaa" with "aa" leaves a single unmatched "a".
    for (const Case& c : cases) EXPECT_EQ(highlight_matches(c.text, c.query), c.pieces) << c.text;
}

}  // namespace
}  // namespace tovimar
