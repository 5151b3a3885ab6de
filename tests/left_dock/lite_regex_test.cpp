/*
 * Checks a small pattern matcher on char32_t text, where a dot stands for one character, and a
 * question mark or star applies to the character before it. One function matches only at the start
 * of the text, the other tries later starts too.
 */
#include "left_dock/lite_regex.h"

#include <gtest/gtest.h>

#include <string>

namespace tovimar {
namespace {

struct Case {
    std::u32string pattern;
    std::u32string text;
    bool end_anchored;
    bool expected;
};

TEST(LiteRegexMatchHere, MatchesAtTheStart) {
    const Case cases[] = {
        {U"", U"abc", false, true},       {U"", U"abc", true, false},
        {U"", U"", true, true},           {U"a", U"abc", false, true},
        {U"b", U"abc", false, false},     {U".b", U"abc", false, true},
        {U"x?a", U"abc", false, true},    {U"a?a", U"abc", false, true},
        {U"a*c", U"aaac", true, true},    {U"a*c", U"aaacd", true, false},
        {U".*", U"anything", true, true}, {U"a*", U"bbb", false, true},
        {U"a*b", U"ab", true, true},      {U"σ", U"σας", false, true},
        {U"*a", U"*a", true, true},  // a leading star is an ordinary character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lite_regex_match_here(c.pattern, c.text, c.end_anchored), c.expected)
            << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST(LiteRegexFind, TriesEveryStartUpToTheEnd) {
    EXPECT_TRUE(lite_regex_find(U"c", U"abc", false, false));
    // The first flag ties the match to the start, the second to the end.
    EXPECT_FALSE(lite_regex_find(U"c", U"abc", true, false));
    EXPECT_TRUE(lite_regex_find(U"x*", U"abc", false, true));  // the empty match at the end
    EXPECT_FALSE(lite_regex_find(U"b", U"abc", false, true));
}

TEST(LiteRegexFind, NestedStarsStayPolynomial) {
    // No "b" ever follows, so plain backtracking would try every way to share 250 letters among
    // the stars and practically never finish.
    const std::u32string text(250, U'a');
    EXPECT_FALSE(lite_regex_find(U"a*a*a*a*a*a*a*a*a*a*b", text, false, true));
}

}  // namespace
}  // namespace tovimar
