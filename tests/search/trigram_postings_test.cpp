#include "search/trigram_postings.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

std::vector<uint32_t> records_of(const TrigramPostings& postings, std::string_view needle) {
    std::vector<uint32_t> out;
    postings.candidates(needle)->each([&](uint32_t record) {
        out.push_back(record);
        return true;
    });
    return out;
}

TrigramPostings postings_of(const std::vector<std::string>& names_in_order, uint32_t records,
                            std::string& names) {
    std::vector<uint32_t> starts;
    for (const std::string& name : names_in_order) {
        starts.push_back(static_cast<uint32_t>(names.size()));
        names.append(name).push_back('\0');
    }
    return TrigramPostings(names, starts, records);
}

TEST(TrigramPostings, EveryNameThatHoldsTheNeedleIsACandidate) {
    // Listed: "abc" (0), "xbc" (1), "bcd" "dbc" "cdb" (4); record 5 lies past the build names.
    std::string names;
    const TrigramPostings postings =
        postings_of({"abcd", "xbcd", "ab", "", "bcdbcdbcd", "bcdx"}, 5, names);
    struct Case {
        const char* needle;
        std::vector<uint32_t> candidates;
    };
    const Case cases[] = {
        {"abcd", {0, 4}},  // "abc" at an even offset, "bcd" at an odd one
        {"xbcd", {1, 4}},
        {"bcdb", {4}},     // both classes name record 4: listed once
        {"bcde", {4}},     // "cde" is nowhere: no hit at an odd offset
        {"cdbc", {4}},
        {"zzzz", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(records_of(postings, c.needle), c.candidates) << c.needle;
    }
    EXPECT_TRUE(postings.candidates("zzzz")->empty());
    EXPECT_FALSE(postings.candidates("abc").has_value());  // too short: scanned for
    EXPECT_FALSE(postings.candidates("").has_value());

    std::vector<uint32_t> first;
    postings.candidates("abcd")->each([&](uint32_t record) {
        first.push_back(record);
        return false;
    });
    EXPECT_EQ(first, (std::vector<uint32_t>{0}));
}

TEST(TrigramPostings, GapsOfManyBytesComeBackWholeAndCommonSequencesAreNotListed) {
    // Record numbers far apart need gaps of several bytes; "xyz" starts nearly every name.
    std::vector<std::string> names_in_order;
    std::vector<uint32_t> holders;
    for (uint32_t r = 0; r < 300'000; ++r) {
        const bool holds = r == 0 || r == 127 || r == 128 || r == 16'511 || r == 299'999;
        names_in_order.push_back(holds ? "xyzkey" : "xyz");
        if (holds) holders.push_back(r);
    }
    std::string names;
    const TrigramPostings postings = postings_of(names_in_order, 300'000, names);
    EXPECT_EQ(records_of(postings, "zkey"), holders);
    EXPECT_EQ(records_of(postings, "xyzkey"), holders);  // the rare sequence decides
    EXPECT_FALSE(postings.candidates("xyzx").has_value());
}

}  // namespace
}  // namespace tovimar
