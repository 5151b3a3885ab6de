/*
 * Summarizes a PDF by searching its leading bytes for a few plain-text markers, without parsing
 * objects or following references. The raw prefix must pass the header test first; it is then
 * turned into valid UTF-8, which the page and info searches rely on when they step through
 * characters. Each search returns an optional, so a missing title or author just leaves its line
 * out, while a missing page count gets a line saying so. The page estimate can also be called on
 * its own with text that was read elsewhere.
 */
#include "preview/pdf_summary.h"

#include <vector>

#include "data/translation.h"
#include "data/utf8.h"
#include "preview/file_prefix.h"
#include "preview/preview_limits.h"
#include "preview/preview_tools.h"
#include "preview/summary_lines.h"

namespace tovimar {
namespace {

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 passes, while the lead byte 0xC3 does not.
bool is_continuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

std::optional<uint32_t> count_after(std::string_view window) {
    // The 6 is the length of "/Count". The window must contain it: the caller checks this, and
    // without it npos + 6 would wrap round to position 5.
    size_t pos = window.find("/Count") + 6;
    while (pos < window.size() && is_ascii_space(window[pos])) ++pos;
    uint64_t value = 0;
    size_t digits = 0;
    for (; pos < window.size() && window[pos] >= '0' && window[pos] <= '9'; ++pos, ++digits) {
        value = value * 10 + static_cast<uint64_t>(window[pos] - '0');
        // Tested after each digit, so the value stays far below the 64-bit limit however long the
        // digit run is.
        if (value > UINT32_MAX) return std::nullopt;
    }
    // Tells a missing number from a real zero: "/Count 0" gives 0, "/Count /Kids" gives none.
    if (digits == 0) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Characters, not bytes: the text is valid UTF-8.
std::string first_characters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t taken = 0; end < text.size() && taken < count; ++taken) {
        // Moves by whole characters, so the cut never splits one: two characters of "née" end at
        // byte 3, after the two-byte "é".
        end += decode_utf8_at(text, end).length;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

std::optional<uint32_t> pdf_page_count_estimate(std::string_view text) {
    std::optional<uint32_t> best;
    for (size_t at = text.find("/Type"); at != std::string_view::npos;
         at = text.find("/Type", at + 1)) {
        const size_t end = at + kPdfTypeWindowBytes;
        // Skips a window that runs past the text or ends inside a character. In a text of 500
        // bytes a "/Type" at 380 is still used, since 380 + 120 = 500, but one at 381 is not.
        if (end > text.size() || (end < text.size() && is_continuation(text[end]))) continue;
        const std::string_view window = text.substr(at, kPdfTypeWindowBytes);
        const bool page_tree = window.find("/Type/Pages") != std::string_view::npos ||
                               window.find("/Type /Pages") != std::string_view::npos;
        if (!page_tree || window.find("/Count") == std::string_view::npos) continue;
        const auto count = count_after(window);
        // Page trees nest, and the root's count includes the pages of the nodes below it, so the
        // largest is the best guess: 12, 40 and 28 give 40.
        if (count && (!best || *count > *best)) best = count;
    }
    return best;
}

std::optional<std::string> pdf_info_string(std::string_view text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    size_t pos = at + key.size();
    while (pos < text.size()) {
        const Utf8Char c = decode_utf8_at(text, pos);
        if (!is_white_space(c.scalar)) break;
        pos += c.length;
    }
    // Only a literal string in parentheses is read; a hexadecimal one, which starts with "<",
    // gives none.
    if (pos >= text.size() || text[pos] != '(') return std::nullopt;
    std::string value;
    for (++pos; pos < text.size() && text[pos] != ')'; ++pos) {
        // Drops the backslash and keeps the byte after it, so an escaped parenthesis does not end
        // the value: "a\)b" becomes "a)b".
        if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
        value += text[pos];
    }
    const std::string_view trimmed = trim_white_space(value);
    // A blank value counts as missing, which spares the summary an empty "Title:" line.
    if (trimmed.empty()) return std::nullopt;
    return first_characters(trimmed, kPdfInfoChars);
}

Result<std::string> pdf_preview_text(const std::string& path, bool thumbnail_shown) {
    const auto prefix = read_file_prefix(path, kSummaryPrefixBytes);
    if (!prefix) return prefix.error();
    const std::string_view bytes = prefix->bytes;
    if (!bytes.starts_with("%PDF-")) return Error{"not a valid PDF (missing %PDF- header)"};
    // The version is the three bytes after "%PDF-", so at least 8 bytes are needed: "%PDF-1.7"
    // gives "1.7". Shorter input, or bytes that are not valid UTF-8, show "?".
    const std::string_view version = bytes.size() > 7 ? bytes.substr(5, 3) : std::string_view();
    const std::string header =
        is_valid_utf8(version) && !version.empty() ? std::string(version) : "?";
    const std::string text = to_valid_utf8(bytes);

    std::vector<std::string> lines{tr_named("PDF - version ~{header}", {{"header", header}}),
                                   size_line(prefix->file_size)};
    if (const auto pages = pdf_page_count_estimate(text)) {
        const std::string count = std::to_string(*pages);
        lines.push_back(tr_named("pages (est.): {n}", {{"n", count}}));
    } else {
        lines.push_back("pages (est.): could not parse reliably from catalog");
    }
    if (const auto title = pdf_info_string(text, "/Title")) {
        lines.push_back(tr_named("Title: {title}", {{"title", *title}}));
    }
    if (const auto author = pdf_info_string(text, "/Author")) {
        lines.push_back(tr_named("Author: {author}", {{"author", *author}}));
    }
    if (prefix->truncated) lines.push_back(first_scanned_line());
    lines.push_back("");
    lines.push_back("Enter / Open views it in the system reader.");
    std::string summary = with_thumbnail_note(join_lines(lines), thumbnail_shown);
    // The install hint appears only when neither tool is found, since one of them is enough.
    if (!find_pdftoppm() && !find_mutool()) {
        summary +=
            "\n\n Install Poppler (`pdftoppm`) or MuPDF (`mutool`) and add it to PATH; Yazi relies "
            "on external previewers too.";
    }
    return summary;
}

}  // namespace tovimar
