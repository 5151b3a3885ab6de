/*
 * Checks the built-in translation rows and the lookups that answer from them. The table tests
 * compare the other columns of each row with column 0, which holds the key, and use small
 * predicates that judge one text at a time. The lookup tests switch the current language, a
 * setting that outlives the test object, so their fixture puts it back to column 0 after each
 * test. Several checks name rows by fixed index, so inserting a row in front of them means
 * changing those numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/plural_words.h"
#include "data/translation.h"

namespace tovimar {
namespace {

std::size_t count_breaks(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Decodes each character in full, so that overlong forms, surrogates, values above 0x10FFFF and
// cut-off sequences are all refused. An empty text is valid.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The number of bytes that must follow the lead byte; the lead keeps only its payload bits
        // in cp.
        std::size_t extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // A continuation byte in lead position, or a lead of 0xF8 and above, cannot start a
            // character.
            return false;
        }
        // This check comes before the loop that reads ahead, so a sequence cut off at the end of
        // the text never reads past it.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            // Each byte adds six bits: E6 96 87 goes from 0x6 to 0x196 to 0x6587.
            cp = (cp << 6) | (cont & 0x3F);
        }
        // The smallest value that needs each length, indexed by extra. C0 80 decodes to 0, which
        // is below 0x80, so the longer spelling is refused.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool has_control_besides_break(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and then the bytes of non-ASCII letters would be negative and
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n') || u == 0x7F;
    });
}

bool names_the_pim(std::string_view text) {
    // Case is folded to accept any spelling. The three letters also match inside a longer word.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("pim") != std::string::npos;
}

// Rows are printed from 1 although the tests index them from 0, so index 172 shows as row 173.
std::string where(std::size_t row, std::size_t column) {
    return "row " + std::to_string(row + 1) + " " +
           std::string(language_code(static_cast<uint8_t>(column)));
}

TEST(TranslationColumns, EveryCellIsFilledAndKeepsTheKeysShape) {
    const auto rows = builtin_translation_rows();
    ASSERT_GE(rows.size(), 1079u);  // rows we add later come after the table
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view key = rows[r][0];
        for (std::size_t c = 1; c < kLanguageCount; ++c) {
            const std::string_view cell = rows[r][c];
            // This has to stop the test, because front and back below are undefined on an empty
            // text.
            ASSERT_FALSE(cell.empty()) << where(r, c);
            EXPECT_TRUE(is_valid_utf8(cell)) << where(r, c);
            EXPECT_FALSE(has_control_besides_break(cell)) << where(r, c);
            EXPECT_EQ(count_breaks(cell), count_breaks(key)) << where(r, c);
            // Rows joined to other texts carry their outer blanks.
            EXPECT_EQ(cell.front() == ' ', key.front() == ' ') << where(r, c);
            EXPECT_EQ(cell.back() == ' ', key.back() == ' ') << where(r, c);
            // The rule runs one way: a cell may contain the letters even when its key does not.
            if (names_the_pim(key)) EXPECT_TRUE(names_the_pim(cell)) << where(r, c);
        }
    }
}

TEST(TranslationColumns, BlankLinesOfMultiLineKeysStay) {
    const auto rows = builtin_translation_rows();
    // These are zero-based indexes of keys with a blank line. The key is checked first, so a
    // shifted table is noticed here and not blamed on a translation.
    for (std::size_t r : {893u, 894u, 895u, 898u, 908u}) {
        ASSERT_NE(rows[r][0].find("\n\n"), std::string_view::npos);
        for (std::size_t c = 1; c < kLanguageCount; ++c) {
            EXPECT_NE(rows[r][c].find("\n\n"), std::string_view::npos) << where(r, c);
        }
    }
}

class TranslationColumnsLookup : public ::testing::Test {
protected:
    void TearDown() override { set_language_column(0); }
};

TEST_F(TranslationColumnsLookup, EachLanguageAnswersFromItsColumn) {
    const auto rows = builtin_translation_rows();
    for (uint8_t c = 1; c < kLanguageCount; ++c) {
        set_language_column(c);
        EXPECT_EQ(tr("Places"), rows[0][c]) << int(c);
        // A lookup that fell back to the key would return the English word, so a difference shows
        // that the column was really used.
        EXPECT_NE(tr("Places"), "Places") << int(c);
        // "Key" answers with the first of its two rows in every language.
        EXPECT_EQ(tr("Key"), rows[172][c]) << int(c);
    }
}

TEST_F(TranslationColumnsLookup, ReadsRealCellsInSeveralLanguages) {
    struct Case {
        std::string_view code, key, want;
    };
    for (const Case& k :
         {Case{"ja", "Open Settings", "\u8a2d\u5b9a\u3092\u958b\u304f"},
          Case{"de", "Copy", "Kopieren"}, Case{"fr", "Recycle Bin", "Corbeille"},
          Case{"zh-CN", "Rename", "\u91cd\u547d\u540d"}, Case{"zh-TW", "Paste", "\u8cbc\u4e0a"},
          Case{"ko", "Delete", "\uc0ad\uc81c"}}) {
        // The column is found from the language code, so these cases do not depend on the order of
        // the columns.
        set_language_column(language_index(k.code));
        EXPECT_EQ(tr(k.key), k.want) << k.code;
    }
    set_language_column(language_index("de"));
    // The texts are translated first and filled in afterwards; named places take the value with
    // the same name, and bare braces are filled from left to right.
    EXPECT_EQ(tr_named("{n} days ago", {{"n", "3"}}), "vor 3 Tagen");
    EXPECT_EQ(tr_positional("Install: {} ({})", {"a", "b"}), "Installation: a (b)");
}

TEST_F(TranslationColumnsLookup, CountsTakeTheFormTheirLanguageUses) {
    struct Case {
        std::string_view code;
        std::uint64_t n;
        std::string_view want;
    };
    // English and German use the singular for 1 alone, and French also for 0. The Japanese,
    // Chinese and Korean cases expect the same wording for any count shown. German 21 guards
    // against a rule that looks only at the last digit.
    for (const Case& k : {
             Case{"en", 0, "delete 0 items"},
             Case{"en", 1, "delete 1 item"},
             Case{"en", 2, "delete 2 items"},
             Case{"de", 0, "0 Elemente l\u00f6schen"},
             Case{"de", 1, "1 Element l\u00f6schen"},
             Case{"de", 21, "21 Elemente l\u00f6schen"},
             Case{"fr", 0, "supprimer 0 \u00e9l\u00e9ment"},
             Case{"fr", 1, "supprimer 1 \u00e9l\u00e9ment"},
             Case{"fr", 2, "supprimer 2 \u00e9l\u00e9ments"},
             Case{"ja", 1, "1 \u500b\u306e\u9805\u76ee\u3092\u524a\u9664"},
             Case{"ja", 7, "7 \u500b\u306e\u9805\u76ee\u3092\u524a\u9664"},
             Case{"zh-CN", 1, "\u5220\u9664 1 \u4e2a\u9879\u76ee"},
             Case{"zh-TW", 3, "\u522a\u9664 3 \u500b\u9805\u76ee"},
             Case{"ko", 1, "\ud56d\ubaa9 1\uac1c \uc0ad\uc81c"},
         }) {
        set_language_column(language_index(k.code));
        EXPECT_EQ(tr_count(k.n, "delete {n} item", "delete {n} items"), k.want)
            << k.code << " " << k.n;
    }
    // Other names and positional texts pick their form the same way.
    set_language_column(language_index("de"));
    // Choosing the form is a separate step here: plural_key picks one of the two keys by the
    // count, and the usual lookup then translates and fills it.
    EXPECT_EQ(tr_named(plural_key(1, "undid move of {ok} item", "undid move of {ok} items"),
                       {{"ok", "1"}}),
              "Verschieben von 1 Element r\u00fcckg\u00e4ngig gemacht");
    EXPECT_EQ(tr_positional(plural_key(2, "extract {} archive", "extract {} archives"), {"2"}),
              "2 Archive entpacken");
    // Further values can be passed beside the count, which fills {n} by itself.
    EXPECT_EQ(tr_count(1, "{n} item already exists in \u201c{dir}\u201d",
                       "{n} items already exist in \u201c{dir}\u201d", {{"dir", "a"}}),
              "1 Element existiert bereits in \u201ea\u201c");
}

TEST_F(TranslationColumnsLookup, StoredTextInAnyLanguageIsRecognised) {
    const auto rows = builtin_translation_rows();
    EXPECT_TRUE(matches_any_translation("Places", rows[0][1]));
    // Starting at column 0 includes the English text, so a stored key is recognised as well as its
    // translations.
    for (std::size_t c = 0; c < kLanguageCount; ++c) {
        EXPECT_TRUE(matches_any_translation("Copy", rows[57][c])) << c;
        EXPECT_TRUE(matches_any_translation("Send to Apps", rows[106][c])) << c;
        EXPECT_TRUE(matches_any_translation("System menu", rows[469][c])) << c;
        EXPECT_TRUE(matches_any_translation("Custom (basic)", rows[470][c])) << c;
    }
    // A real translation from another row must not match, so being somewhere in the table is not
    // enough.
    EXPECT_FALSE(matches_any_translation("Places", rows[1][3]));
}

}  // namespace
}  // namespace tovimar
