/*
 * Checks the built-in translation table against fixed facts about its rows, then the lookup and
 * fill functions that read it. A row holds the English key in column 0 and one cell per further
 * language, and an empty cell means the key itself is shown. The asset tests go through the real
 * rows, while the lookup tests swap in a four-row table. The table in use and the language column
 * are global state that outlives a test, so tests that change them put them back at the end.
 */
#include "data/translation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace tovimar {
namespace {

// Placeholders of a text: the contents of each "{...}" pair.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    std::size_t pos = 0;
    // An empty pair "{}" gives an empty string, which is how the tests below tell positional
    // placeholders from named ones. For example, "{n} of {}" gives "n" and "". An opening brace
    // with no closing one ends the scan.
    while ((pos = text.find('{', pos)) != std::string_view::npos) {
        const std::size_t close = text.find('}', pos);
        if (close == std::string_view::npos) break;
        found.emplace_back(text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
    }
    return found;
}

bool is_name(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        // The cast matters: std::isalnum is undefined for negative values, and a byte of a UTF-8
        // letter is negative where char is signed.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    return true;
}

TEST(TranslationAsset, KeysInTableOrder) {
    const auto rows = builtin_translation_rows();
    // An ASSERT rather than an EXPECT, because the fixed indexes below would run past the end of a
    // shorter table.
    ASSERT_GE(rows.size(), 1079u);  // rows we add later come after the table
    EXPECT_EQ(rows[0][0], "Places");
    EXPECT_EQ(rows[1078][0], "Open Settings");
    EXPECT_EQ(rows[87][0], "Compress to \"{}\"");
    EXPECT_EQ(rows[552][0], " (skipped {skip} non-zip)");
    EXPECT_EQ(rows[555][0], " \u00b7 ");

    // Two rows that share one key. The positions count from 1, so the checks subtract 1 to get the
    // index.
    struct Twin {
        std::size_t first, second;
        std::string_view key;
    };
    for (const Twin& t :
         {Twin{63, 233, "Delete permanently"}, Twin{173, 370, "Key"},
          Twin{181, 853, "sftp batch: mkdir x; -rm y"}, Twin{192, 260, "Compact \u00b7 22"},
          Twin{193, 261, "Default \u00b7 26"}, Twin{194, 262, "Comfortable \u00b7 32"}}) {
        EXPECT_EQ(rows[t.first - 1][0], t.key);
        EXPECT_EQ(rows[t.second - 1][0], t.key);
    }
    std::set<std::string_view> distinct;
    for (const auto& row : rows) distinct.insert(row[0]);
    // Six pairs of twins lose one entry each in the set. A new row that repeats an existing key
    // breaks this count, even when it comes after the table.
    EXPECT_EQ(distinct.size(), rows.size() - 6u);

    std::vector<std::size_t> with_breaks;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row numbers count from 1 here too, so 598 in the list below is rows[597].
        if (rows[r][0].find('\n') != std::string_view::npos) with_breaks.push_back(r + 1);
    }
    EXPECT_EQ(with_breaks, (std::vector<std::size_t>{598, 894, 895, 896, 899, 908, 909}));
    EXPECT_EQ(rows[597][0].substr(0, 23), "Install copied to: {}\nC");
}

TEST(TranslationAsset, PlaceholdersAreNamedOrPositionalNeverMixed) {
    int named = 0, positional = 0;
    const auto rows = builtin_translation_rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        bool has_named = false, has_positional = false;
        for (const std::string& p : placeholders(row[0])) {
            if (p.empty()) {
                has_positional = true;
            } else {
                EXPECT_TRUE(is_name(p)) << row[0];
                has_named = true;
            }
        }
        // This runs for added rows as well; only the totals below stop at the first 1079.
        EXPECT_FALSE(has_named && has_positional) << row[0];
        if (r >= 1079) continue;  // the counts are the original table's
        // A flag adds 0 or 1, so a row counts once however many placeholders it has.
        named += has_named;
        positional += has_positional;
    }
    EXPECT_EQ(named, 233);
    EXPECT_EQ(positional, 89);
    EXPECT_EQ(named + positional, 322);
}

TEST(TranslationAsset, FilledCellsKeepTheKeysPlaceholders) {
    for (const auto& row : builtin_translation_rows()) {
        auto want = placeholders(row[0]);
        // A multiset ignores order but keeps repeats: a translation may move "{n}" within the
        // sentence, but may not drop it or use it twice.
        std::multiset<std::string> key_set(want.begin(), want.end());
        // Column 0 is the key itself, so the comparison starts at the first translated column.
        for (std::size_t c = 1; c < kLanguageCount; ++c) {
            if (row[c].empty()) continue;
            auto got = placeholders(row[c]);
            EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), key_set)
                << row[0] << " / " << language_code(static_cast<uint8_t>(c));
        }
    }
}

class TranslationLookup : public ::testing::Test {
protected:
    // The seven columns follow the order of the language codes: en, zh-CN, zh-TW, de, fr, ja, ko.
    // "Key" appears twice with different texts to show which row answers.
    static constexpr std::array<TranslationRow, 4> kRows{{
        {"Places", "\u4f4d\u7f6e", "", "Orte", "", "", ""},
        {"Key", "\u952e\u6587\u4ef6", "", "Schl\u00fcssel", "", "", ""},
        {"Key", "\u6309\u952e", "", "Taste", "", "", ""},
        {"{n} days ago", "", "", "vor {n} Tagen", "", "", ""},
    }};
    TranslationTable table_{kRows};

    void SetUp() override { use_translation_table_for_tests(&table_); }
    // The test table dies with the fixture, so the pointer to it must be withdrawn first, and the
    // column goes back to English for the tests that follow.
    void TearDown() override {
        use_translation_table_for_tests(nullptr);
        set_language_column(0);
    }
};

TEST_F(TranslationLookup, AnswersPerColumn) {
    struct Case {
        uint8_t column;
        std::string_view key, want;
    };
    for (const Case& c : {
             Case{0, "Places", "Places"},  // English returns the key even when a row has text
             Case{3, "Places", "Orte"},
             Case{1, "Places", "\u4f4d\u7f6e"},
             Case{3, "Key", "Schl\u00fcssel"},  // the earlier of two rows wins
             Case{1, "Key", "\u952e\u6587\u4ef6"},
             Case{2, "Places", "Places"},  // empty cell gives the key
             Case{3, "holiday.jpg", "holiday.jpg"},
             Case{3, "places", "places"},  // exact, case-sensitive
             Case{3, "Places ", "Places "},
         }) {
        // Neither tr nor tr_static takes a language, so the column has to be set before both
        // calls.
        set_language_column(c.column);
        EXPECT_EQ(tr(c.key), c.want) << int(c.column) << " " << c.key;
        EXPECT_EQ(tr_static(c.key), c.want) << int(c.column) << " " << c.key;
    }
    set_language_column(3);
    // The row is found by the key with "{n}" still in it, and the value goes into the translated
    // text: "vor {n} Tagen" becomes "vor 3 Tagen".
    EXPECT_EQ(tr_named("{n} days ago", {{"n", "3"}}), "vor 3 Tagen");
    set_language_column(0);
    EXPECT_EQ(tr_named("{n} days ago", {{"n", "3"}}), "3 days ago");
}

TEST_F(TranslationLookup, RecognisesEveryLanguage) {
    // No language is set in this test: a text counts as a match in whichever column it stands.
    EXPECT_TRUE(matches_any_translation("Places", "Places"));
    EXPECT_TRUE(matches_any_translation("Places", "\u4f4d\u7f6e"));
    EXPECT_TRUE(matches_any_translation("Places", "Orte"));
    EXPECT_FALSE(matches_any_translation("Places", "Taste"));
    EXPECT_FALSE(matches_any_translation("Places", ""));  // an empty cell is no translation
    EXPECT_TRUE(matches_any_translation("Key", "Schl\u00fcssel"));
    EXPECT_FALSE(matches_any_translation("Key", "Taste"));  // only the first row counts
    EXPECT_TRUE(matches_any_translation("not a key", "not a key"));
    EXPECT_FALSE(matches_any_translation("not a key", "Orte"));
}

TEST(TranslationLanguage, CodesAndColumns) {
    const std::vector<std::string_view> codes{"en", "zh-CN", "zh-TW", "de", "fr", "ja", "ko"};
    for (std::size_t c = 0; c < codes.size(); ++c) {
        EXPECT_EQ(language_index(codes[c]), c);
        EXPECT_EQ(language_code(static_cast<uint8_t>(c)), codes[c]);
    }
    // Codes must match exactly. Another case, a bare "zh" or an unknown language gives column 0,
    // English.
    for (std::string_view other : {"", "DE", "zh", "zh-cn", "pt"}) {
        EXPECT_EQ(language_index(other), 0) << other;
    }
    // The columns run from 0 to 6, so 9 is out of range and ends as English.
    set_language_column(9);
    EXPECT_EQ(current_language_column(), 0);
    set_language_column(language_index("ko"));
    EXPECT_EQ(current_language_column(), 6);
    set_language_column(0);
}

TEST(TranslationFill, NamedPlaceholders) {
    struct Case {
        std::string_view key;
        std::vector<NamedValue> pairs;
        std::string_view want;
    };
    // The pairs are applied one after another in the order given. A format after the name, as in
    // "{a:>8}", is dropped without padding, and placeholders with no matching pair stay as they
    // are.
    const std::vector<Case> cases{
        {"{a} and {a}", {{"a", "x"}}, "x and x"},
        {"size {a:>8}", {{"a", "12"}}, "size 12"},
        {"hello {b}", {{"a", "x"}}, "hello {b}"},
        {"{a}!", {{"a", "{a}"}}, "{a}!"},            // not rescanned by the same pair
        {"{a}!", {{"a", "{b}"}, {"b", "y"}}, "y!"},  // but by the later pairs
        {"{a", {{"a", "x"}}, "{a"},
        {"{} {a}", {{"a", "x"}}, "{} x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tr_named(c.key, c.pairs), c.want) << c.key;
    }
}

TEST(TranslationFill, PositionalPlaceholders) {
    struct Case {
        std::string_view key;
        std::vector<std::string_view> values;
        std::string_view want;
    };
    // Values are used from left to right, and a named placeholder takes the next one just as "{}"
    // does. Spare values are ignored, placeholders left without a value stay, and an inserted "{}"
    // is not filled again.
    const std::vector<Case> cases{
        {"{} of {}", {"1", "2", "3"}, "1 of 2"},  {"{} of {}", {"1"}, "1 of {}"},
        {"{} then {}", {"{}", "b"}, "{} then b"}, {"{name} is {}", {"x", "y"}, "x is y"},
        {"no braces", {"x"}, "no braces"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tr_positional(c.key, c.values), c.want) << c.key;
    }
    EXPECT_EQ(tr_positional("Install copied to: {}\nuse {}", {"/new", "/old"}),
              "Install copied to: /new\nuse /old");
}

}  // namespace
}  // namespace tovimar
