/*
 * Builds the text shown for a font file. font_preview_text takes the size from stat and a bounded
 * read of the file, font_family_name looks for the "name" entry in the table directory, and
 * family_in_name_table picks the first usable family string there. The offsets come from the file
 * itself, so each is compared with the bytes at hand before it is followed. A font whose name
 * cannot be found still gets a summary.
 */
#include "preview/font_summary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "data/translation.h"
#include "data/utf8.h"
#include "preview/file_start.h"
#include "preview/little_endian.h"
#include "preview/preview_kind.h"
#include "preview/preview_limits.h"
#include "preview/preview_size_text.h"

namespace tovimar {
namespace {

std::string utf16be_to_utf8(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = be16_at(bytes, i * 2);
    return utf16_to_utf8(units);
}

// The header gives the record count at +2 and the start of the string storage at +4, and 12-byte
// records follow from +6. A table at 100 with storage offset 30 and a string offset of 8 puts the
// string at 138.
std::optional<std::string> family_in_name_table(std::string_view font, size_t table,
                                                size_t table_length) {
    if (table + 6 > font.size()) return std::nullopt;
    // The end is clipped to the bytes that were read, so a string past the read limit is skipped
    // like one past the table.
    const size_t table_end = std::min(font.size(), table + table_length);
    const size_t storage = table + be16_at(font, table + 4);
    const size_t count = std::min<size_t>(be16_at(font, table + 2), kFontNamesScanned);
    for (size_t i = 0; i < count; ++i) {
        const size_t record = table + 6 + i * 12;
        if (record + 12 > font.size()) break;
        const uint16_t platform = be16_at(font, record);
        const uint16_t name_id = be16_at(font, record + 6);
        const size_t length = be16_at(font, record + 8);
        const size_t start = storage + be16_at(font, record + 10);
        if (name_id != 1 || start + length > table_end) continue;
        const std::string_view raw = font.substr(start, length);
        std::string name;
        // Platforms 0 and 3 store UTF-16BE, so an odd length cannot be a valid string. Platform 1
        // is taken as bytes and made valid UTF-8.
        if ((platform == 0 || platform == 3) && length >= 2 && length % 2 == 0) {
            name = utf16be_to_utf8(raw);
        } else if (platform == 1) {
            name = to_valid_utf8(raw);
        } else {
            continue;
        }
        const std::string_view trimmed = trim_white_space(name);
        // A blank name does not end the search; a later record may hold a usable one.
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> font_family_name(std::string_view font) {
    if (font.size() < 12) return std::nullopt;
    // The last bound keeps each 16-byte directory record inside the bytes: with 60 bytes, (60 -
    // 12) / 16 allows 3 records.
    const size_t tables =
        std::min<size_t>({be16_at(font, 4), kFontTablesScanned, (font.size() - 12) / 16});
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + i * 16;
        if (font.substr(record, 4) == "name") {
            return family_in_name_table(font, be32_at(font, record + 8),
                                        be32_at(font, record + 12));
        }
    }
    return std::nullopt;
}

Result<std::string> font_preview_text(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Error{std::system_category().message(errno)};
    std::string text = "font - ." + preview_extension_text(path) + " - " +
                       format_preview_size(static_cast<uint64_t>(st.st_size)) + "\n";
    const auto read = read_file_start(path, kWholeFileReadLimit);
    // A failed read is not an error here: it leads to the same line as a font without a readable
    // name.
    const auto* start = std::get_if<FileStart>(&read);
    const auto name = start ? font_family_name(start->bytes) : std::nullopt;
    text += name ? tr_named("family name (heuristic): {name}", {{"name", *name}})
                 : "family name: could not parse name table (not TTF/OTF or corrupt)";
    text += "\nsample: ABCDEFG abcdefg 0123456789 AaBb";
    text += "\n(full glyph rasterization deferred; Open hands off to the system font viewer)";
    return text;
}

}  // namespace tovimar
