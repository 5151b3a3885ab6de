/*
 * Runs a table of filter settings against single names and checks whether each name passes. Plain
 * filters look for the text anywhere in the name, while the regex flag turns on a small pattern
 * syntax with anchors, a dot, "*" and "?". Case is ignored unless smart case is on and the filter
 * contains a capital letter, which a separate test checks directly.
 */
#include "pane/listing_filter.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

struct FilterCase {
    const char* filter;
    bool smart_case;
    bool regex;
    const char* name;
    bool passes;
};

TEST(ListingFilterMatch, Table) {
    // Patterns match anywhere unless anchored: "a.c" finds "XABC", but "^a.*z$" rejects "xabcz". A
    // "*" with nothing before it is an ordinary character, so "*.txt" is no wildcard and fails on
    // "notes.txt".
    const FilterCase cases[] = {
        {"", false, false, "anything", true},
        {"read", false, false, "README.md", true},
        {"READ", false, false, "readme.md", true},
        {"Readme", true, false, "Readme.md", true},
        {"Readme", true, false, "README.md", false},
        {"readme", true, false, "README.md", true},
        {"readme", true, false, "Readme.md", true},
        {"Éc", true, false, "école", false},  // a non-ASCII capital turns smart case on
        {"Éc", true, false, "Écran", true},
        {"éc", true, false, "ÉCOLE", true},
        {"ΣΑΣ", false, false, "λέξη σας", true},  // full lower case with the final sigma
        {"zzz", false, false, "zzz.txt", true},
        {"^a.*z$", false, true, "abcz", true},
        {"^a.*z$", false, true, "abcza", false},
        {"^a.*z$", false, true, "xabcz", false},
        {"x?y", false, true, "y", true},
        {"x?y", false, true, "xy", true},
        {"x?y", false, true, "abc", false},
        {"$", false, true, "price$", true},
        {"$", false, true, "price", false},
        {"*.txt", false, true, "notes.txt", false},
        {"*.txt", false, true, "*.txt", true},
        {"^$", false, true, "a", false},  // "$" alone after "^" is an ordinary character
        {"^$", false, true, "$x", true},
        {"c$", false, true, "abc", true},
        {"b$", false, true, "abc", false},
        {"A.C", true, true, "abc", false},
        {"A.C", true, true, "xAbC", true},
        {"a.c", false, true, "XABC", true},
    };
    for (const FilterCase& c : cases) {
        // The braces fill the filter by position: text, smart case, regex.
        EXPECT_EQ(entry_matches_filter({c.filter, c.smart_case, c.regex}, c.name), c.passes)
            << "filter " << c.filter << " name " << c.name << " smart " << c.smart_case << " regex "
            << c.regex;
    }
}

TEST(ListingFilterMatch, UpperCaseProperty) {
    EXPECT_TRUE(has_upper_case_letter("abC"));
    // The capital is two bytes above ASCII, so the text must be decoded before letters are tested.
    EXPECT_TRUE(has_upper_case_letter("\xCE\xA3"));  // Σ
    EXPECT_FALSE(has_upper_case_letter("abc 123 \xCF\x83"));
}

}  // namespace
}  // namespace tovimar
