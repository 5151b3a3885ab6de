/*
 * Turns short row tables into pane entries, sorts them with sort_listing_entries and compares the
 * resulting names for the sort modes. The cases fix how ties are settled, how direction and
 * folders first combine, and where the input order must survive. The name hash, the clock seed and
 * the natural comparison behind two of the modes are also tested directly with fixed values.
 */
#include "pane/listing_sort.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

// The defaults let a case give only the fields its mode looks at; a row without a time stands for
// one whose time is unknown.
struct Row {
    std::string name;
    bool is_dir = false;
    uint64_t size = 0;
    std::optional<uint64_t> modified;
};

std::vector<PaneEntry> entries(const std::vector<Row>& rows) {
    std::vector<PaneEntry> out;
    for (const Row& r : rows) {
        PaneEntry e = make_pane_entry(r.name, "/x/" + r.name, r.size, r.is_dir);
        e.modified = r.modified;
        // Both times get the same value so that one table can serve the modified and the created
        // mode.
        e.created = r.modified;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> sorted_names(const std::vector<Row>& rows, SortMode mode, bool ascending,
                                      bool folders_first, bool case_sensitive = false,
                                      uint64_t seed = 0) {
    // The sort works in place on a fresh list, so the case table is never changed and can be used
    // again.
    std::vector<PaneEntry> list = entries(rows);
    sort_listing_entries(list, mode, ascending, folders_first, case_sensitive, seed);
    std::vector<std::string> names;
    for (const PaneEntry& e : list) names.push_back(e.name);
    return names;
}

using Names = std::vector<std::string>;

struct SortCase {
    const char* name;
    std::vector<Row> rows;
    bool ascending;
    bool folders_first;
    bool case_sensitive;
    Names expected;
};

void run_cases(SortMode mode, const std::vector<SortCase>& cases) {
    for (const SortCase& c : cases) {
        // The case name is added to failure messages, which otherwise would all point at the same
        // line in this loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sorted_names(c.rows, mode, c.ascending, c.folders_first, c.case_sensitive),
                  c.expected);
    }
}

TEST(ListingSortModes, Name) {
    // "A" and "a" tie in lower case and come out in that order, while the byte order puts both
    // capitals first. In the last case direction reverses the names within each group, giving d, c
    // and then b, a, but does not move the folders behind the files.
    run_cases(
        SortMode::name,
        {
            {"lower case", {{"b"}, {"A"}, {"a"}, {"C"}}, true, false, false, {"A", "a", "b", "C"}},
            {"case-sensitive bytes",
             {{"b"}, {"A"}, {"a"}, {"C"}},
             true,
             false,
             true,
             {"A", "C", "a", "b"}},
            {"descending", {{"b"}, {"a"}, {"c"}}, false, false, false, {"c", "b", "a"}},
            {"folders first ignore direction",
             {{"b"}, {"d", true}, {"a"}, {"c", true}},
             false,
             true,
             false,
             {"d", "c", "b", "a"}},
        });
}

TEST(ListingSortModes, Size) {
    // Direction applies to the tie-break too. Both folders have size 0, and descending puts "Dir2"
    // before "dir" because "dir2" is the greater lower-case name.
    run_cases(SortMode::size,
              {
                  {"ties by name",
                   {{"b", false, 5}, {"a", false, 5}, {"c", false, 1}},
                   true,
                   false,
                   false,
                   {"c", "a", "b"}},
                  {"descending keeps folders first",
                   {{"small", false, 1}, {"dir", true, 0}, {"big", false, 9}, {"Dir2", true, 0}},
                   false,
                   true,
                   false,
                   {"Dir2", "dir", "big", "small"}},
              });
}

TEST(ListingSortModes, ModifiedAndCreated) {
    for (SortMode mode : {SortMode::modified, SortMode::created}) {
        // An absent time sorts below any present one, so "none" leads when ascending. When all
        // times are absent every comparison ties, and the name alone decides.
        run_cases(mode, {
                            {"absent first, then by time, ties by name",
                             {{"late", false, 0, 30},
                              {"none", false, 0, std::nullopt},
                              {"b", false, 0, 10},
                              {"a", false, 0, 10}},
                             true,
                             false,
                             false,
                             {"none", "a", "b", "late"}},
                            {"search rows have no time: name order",
                             {{"c"}, {"A"}, {"b"}},
                             true,
                             false,
                             false,
                             {"A", "b", "c"}},
                        });
    }
}

TEST(ListingSortModes, Type) {
    // Extensions keep their case here: "TXT" sorts before "md" and "md" before "txt", because
    // capitals have lower byte values. So "a.TXT" and "b.txt" do not stand together.
    run_cases(
        SortMode::type,
        {
            {"keys compared as bytes",
             {{"b.txt"}, {"a.TXT"}, {"Makefile"}, {"src", true}, {"x."}, {"c.md"}},
             true,
             false,
             false,
             {"x.", "src", "Makefile", "a.TXT", "c.md", "b.txt"}},
            {"equal keys by name", {{"b.txt"}, {"A.txt"}}, true, false, false, {"A.txt", "b.txt"}},
        });
}

TEST(ListingSortModes, Natural) {
    // Runs of digits are compared by value, so "a2" precedes "a10". Names with equal values are
    // true ties with no fallback to the plain name, which is why "a01" and "a1" are tried in both
    // input orders. Values stop at 18446744073709551615, the largest 64-bit number, so the
    // 20-digit run of nines ties with it, while a number one lower still sorts first.
    run_cases(SortMode::natural,
              {
                  {"numbers", {{"a10"}, {"a2"}, {"a1"}}, true, false, false, {"a1", "a2", "a10"}},
                  {"equal numbers keep order",
                   {{"a01"}, {"a1"}, {"a001"}},
                   true,
                   false,
                   false,
                   {"a01", "a1", "a001"}},
                  {"equal numbers keep order, other way",
                   {{"a1"}, {"a01"}},
                   true,
                   false,
                   false,
                   {"a1", "a01"}},
                  {"saturating runs tie",
                   {{"n99999999999999999999"}, {"n18446744073709551615"}},
                   true,
                   false,
                   false,
                   {"n99999999999999999999", "n18446744073709551615"}},
                  {"below the saturation",
                   {{"n18446744073709551615"}, {"n18446744073709551614"}},
                   true,
                   false,
                   false,
                   {"n18446744073709551614", "n18446744073709551615"}},
                  {"shorter first, lower case",
                   {{"File2b"}, {"file2"}},
                   true,
                   false,
                   false,
                   {"file2", "File2b"}},
                  {"case flag keeps capitals", {{"b1"}, {"B2"}}, true, false, true, {"B2", "b1"}},
                  {"descending", {{"a2"}, {"a10"}}, false, false, false, {"a10", "a2"}},
              });
}

TEST(ListingSortModes, RandomFollowsTheHashOfTheName) {
    const uint64_t seed = 42;
    const std::vector<Row> rows = {{"alpha"}, {"beta"}, {"gamma"}, {"delta"}};
    Names expected = {"alpha", "beta", "gamma", "delta"};
    // The expected order comes from the same hash and seed as the sort, so the test does not
    // depend on particular hash values. It needs the four hashes to differ, as std::sort and the
    // reversal below give no fixed order for ties.
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        return hash_bytes_fnv(a, seed) < hash_bytes_fnv(b, seed);
    });
    EXPECT_EQ(sorted_names(rows, SortMode::random, true, false, false, seed), expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(sorted_names(rows, SortMode::random, false, false, false, seed), expected);

    // Folders first still holds, in either direction; rows of one name (search results from
    // several folders) keep their order.
    std::vector<PaneEntry> mixed = entries({{"alpha"}, {"dir", true}, {"beta"}});
    // This row has the same name as the first one and therefore the same hash; only the path tells
    // the two apart.
    mixed.push_back(make_pane_entry("alpha", "/y/alpha", 0, false));
    for (const bool ascending : {true, false}) {
        std::vector<PaneEntry> list = mixed;
        sort_listing_entries(list, SortMode::random, ascending, true, false, seed);
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0].name, "dir");
        std::vector<std::string> alphas;
        for (const PaneEntry& e : list) {
            if (e.name == "alpha") alphas.push_back(e.path());
        }
        // The order must be the same in both directions. Sorting upwards and then reversing the
        // list would swap the two rows when descending.
        EXPECT_EQ(alphas, (std::vector<std::string>{"/x/alpha", "/y/alpha"})) << ascending;
    }
}

// Fixed values pin the hash itself. The random mode test would not notice a changed formula,
// because it calls the same function for its expectation.
TEST(ListingSortHash, HandComputedValues) {
    // seed ^ 0x9E3779B97F4A7C15, then per byte: xor, multiply by 0x100000001B3.
    EXPECT_EQ(hash_bytes_fnv("", 0), 0x9E3779B97F4A7C15ULL);
    // The seed equals the starting constant, so the xor cancels it to 0, and an empty name adds no
    // step after that. This makes the one-byte case below easy to work out by hand.
    EXPECT_EQ(hash_bytes_fnv("", 0x9E3779B97F4A7C15ULL), 0u);
    // ("a" = 0x61): (0 ^ 0x61) * 0x100000001B3 = 0x61 << 40 + 97 * 435.
    EXPECT_EQ(hash_bytes_fnv("a", 0x9E3779B97F4A7C15ULL), 0x61000000A4D3ULL);
    // A wrapped product: (0x9E3779B97F4A7C15 ^ 0x61) * 0x100000001B3 mod 2^64.
    EXPECT_EQ(hash_bytes_fnv("a", 0), 0x9E3779B97F4A7C74ULL * 0x100000001B3ULL);
}

TEST(ListingSortHash, SeedFromTheClock) {
    using namespace std::chrono;
    const system_clock::time_point t{seconds(3) + nanoseconds(7)};
    // The nanoseconds within the second are combined with the whole seconds shifted left by 20
    // bits: 7 ^ 3145728 = 3145735.
    EXPECT_EQ(random_sort_seed(t), 7u ^ (3u << 20));
    // A time before the epoch gives a fixed seed instead of one computed from negative seconds.
    EXPECT_EQ(random_sort_seed(system_clock::time_point{seconds(-5)}), 0xA5A55A5AULL);
}

TEST(ListingSortNatural, CompareDirectly) {
    // Leading zeros do not count, so the result is exactly 0 and a stable sort leaves such names
    // in input order. A name that is a prefix of another compares as smaller.
    EXPECT_EQ(compare_natural("file007", "file7"), 0);
    EXPECT_LT(compare_natural("x9", "x10"), 0);
    EXPECT_LT(compare_natural("a", "ab"), 0);
    EXPECT_GT(compare_natural("\xC3\xA9", "z"), 0);  // é after z by code point
}

}  // namespace
}  // namespace tovimar
