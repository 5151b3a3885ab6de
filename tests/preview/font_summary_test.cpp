/*
 * The tests build small sfnt files in memory and check which family name is read from them, then
 * compare the whole preview text of a font. font_with_name_tables() lays out the header, the table
 * records and one name table per list, using put16() and put32() for the numbers and utf16be() for
 * Windows and Unicode strings. The cases show which records are passed over and that a second name
 * table is not consulted. The preview text is checked with an installed font and with a built one
 * that yields no family.
 */
#include "preview/font_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "preview/preview_size_text.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The bytes go into the file as they are, so each case has to encode them in the way its platform
// calls for.
struct NameRecord {
    uint16_t platform;
    uint16_t name_id;
    std::string bytes;
};

// Writes the high byte first and overwrites in place, so the string must already reach pos + 1.
void put16(std::string& out, size_t pos, uint32_t value) {
    out[pos] = static_cast<char>(value >> 8 & 0xFF);
    out[pos + 1] = static_cast<char>(value & 0xFF);
}

void put32(std::string& out, size_t pos, uint32_t value) {
    put16(out, pos, value >> 16);
    put16(out, pos + 2, value & 0xFFFF);
}

// An sfnt file holding only "name" tables, one per list of records.
std::string font_with_name_tables(const std::vector<std::vector<NameRecord>>& tables) {
    // The header takes 12 bytes and each table record 16, so with one table the data starts at
    // offset 28.
    std::string font(12 + 16 * tables.size(), '\0');
    put32(font, 0, 0x00010000);
    put16(font, 4, static_cast<uint32_t>(tables.size()));
    for (size_t t = 0; t < tables.size(); ++t) {
        const auto& records = tables[t];
        // A name table has a 6-byte header and 12 bytes per record. Its size at this point, 30 for
        // two records, is also where the strings begin, so it is stored before they are appended.
        std::string table(6 + 12 * records.size(), '\0');
        put16(table, 2, static_cast<uint32_t>(records.size()));
        put16(table, 4, static_cast<uint32_t>(table.size()));
        std::string storage;
        for (size_t r = 0; r < records.size(); ++r) {
            const size_t at = 6 + 12 * r;
            put16(table, at, records[r].platform);
            // Encoding 1 stands for Unicode on the Windows platform; the other platforms get 0.
            // The language stays 0 from the zero fill.
            put16(table, at + 2, records[r].platform == 3 ? 1 : 0);
            put16(table, at + 6, records[r].name_id);
            put16(table, at + 8, static_cast<uint32_t>(records[r].bytes.size()));
            // The offset counts from the start of the strings, so it must be taken before this
            // record's own bytes are added.
            put16(table, at + 10, static_cast<uint32_t>(storage.size()));
            storage += records[r].bytes;
        }
        table += storage;
        const size_t record = 12 + 16 * t;
        font.replace(record, 4, "name");
        // The size of the font so far is the offset of the coming table, which holds only until
        // the table is appended. The checksum in front of it stays 0.
        put32(font, record + 8, static_cast<uint32_t>(font.size()));
        put32(font, record + 12, static_cast<uint32_t>(table.size()));
        font += table;
    }
    return font;
}

// Works on code units, so a character outside the basic plane comes out as its two surrogates,
// four bytes in all.
std::string utf16be(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

TEST(FontSummary, FamilyNameFromTheFirstNameTable) {
    // Name ID 1 is the family and 2 the style. A record with an odd number of UTF-16 bytes,
    // another platform or nothing but blanks is passed over, and blanks around a good name are
    // trimmed.
    const struct Case {
        std::string label;
        std::string font;
        std::optional<std::string> family;
    } cases[] = {
        {"windows utf-16",
         font_with_name_tables({{{3, 2, utf16be(u"Bold")}, {3, 1, utf16be(u" Fixture Sans ")}}}),
         "Fixture Sans"},
        {"surrogate pair", font_with_name_tables({{{0, 1, utf16be(u"A\U0001F600")}}}),
         "A\xF0\x9F\x98\x80"},
        {"mac utf-8", font_with_name_tables({{{1, 1, "Caf\xC3\xA9"}}}), "Caf\xC3\xA9"},
        {"odd utf-16 skipped, next taken",
         font_with_name_tables({{{3, 1, "abc"}, {1, 1, "Second"}}}), "Second"},
        {"other platform skipped", font_with_name_tables({{{2, 1, "Iso"}}}), std::nullopt},
        {"blank name skipped", font_with_name_tables({{{1, 1, "   "}}}), std::nullopt},
        {"first table decides",
         font_with_name_tables({{{3, 2, utf16be(u"Regular")}}, {{3, 1, utf16be(u"Later")}}}),
         std::nullopt},
        {"too short", std::string("\0\1\0\0\0\1", 6), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(font_family_name(c.font), c.family) << c.label;
    // A string running past the end of its table is not read.
    std::string cut = font_with_name_tables({{{1, 1, "Name"}}});
    // The record still claims 4 bytes at offset 0, but 3 are left.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(font_family_name(cut), std::nullopt);
}

TEST(FontSummary, SummaryOfARealFontAndOfAFontWithoutFamily) {
    TempDir dir;
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The family sits in the second table, so the font is well formed and still counts as having
    // none.
    const std::string nameless = dir.write(
        "nameless.otf",
        font_with_name_tables({{{3, 2, utf16be(u"Regular")}}, {{3, 1, utf16be(u"Later")}}}));
    const std::pair<std::string, std::string> cases[] = {
        {dejavu, "font - .ttf - {size}\nfamily name (heuristic): DejaVu Sans\n"},
        {nameless,
         "font - .otf - {size}\nfamily name: could not parse name table (not TTF/OTF or "
         "corrupt)\n"},
    };
    // The pair is taken by value because the text is edited here; 6 is the length of "{size}". The
    // size is read from the file, so the test does not depend on the installed version of the
    // font.
    for (auto [path, expected] : cases) {
        expected.replace(expected.find("{size}"), 6,
                         format_preview_size(std::filesystem::file_size(path)));
        expected +=
            "sample: ABCDEFG abcdefg 0123456789 AaBb\n(full glyph rasterization deferred; "
            "Open hands off to the system font viewer)";
        const auto text = font_preview_text(path);
        ASSERT_TRUE(text.ok()) << text.error().message;
        EXPECT_EQ(*text, expected);
    }
    EXPECT_EQ(font_preview_text(dir / "missing.ttf").error().message, "No such file or directory");
}

}  // namespace
}  // namespace tovimar
