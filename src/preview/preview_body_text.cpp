/*
 * Turns raw preview content into the strings that are drawn. The functions share no state and can
 * be called in any order. Lengths are counted in characters or lines rather than bytes, and
 * out-of-range numbers are clamped instead of refused.
 */
#include "preview/preview_body_text.h"

#include <algorithm>

#include "data/translation.h"
#include "platform/paths.h"

namespace tovimar {

std::string expand_preview_tabs(std::string text, int64_t tab_size) {
    if (text.find('\t') == std::string::npos) return text;
    // Clamped before the cast, so a negative size becomes 1 instead of a huge unsigned length.
    // Each tab gets the same width whatever its column.
    const std::string spaces(static_cast<size_t>(std::clamp<int64_t>(tab_size, 1, 16)), ' ');
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') {
            out += spaces;
        } else {
            out += c;
        }
    }
    return out;
}

TextPage text_preview_page(const std::string& text, uint32_t page) {
    // The views point into `text`, and only the lines of the chosen page are copied out.
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A CR is dropped only in front of an LF: "a\r\nb\r" gives "a" and "b\r".
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    TextPage shown;
    // Division rounded up: 160 lines give 239 / 80 = 2 pages, 161 give 3. Empty text counts as one
    // line and so has one page.
    shown.count = static_cast<uint32_t>(std::max<size_t>(
        (std::max<size_t>(lines.size(), 1) + kTextPageLines - 1) / kTextPageLines, 1));
    shown.page = std::min(std::max(page, 1u), shown.count);
    const size_t first = (shown.page - 1) * kTextPageLines;
    const size_t last = std::min(lines.size(), first + kTextPageLines);
    for (size_t i = first; i < last; ++i) {
        if (i > first) shown.text += '\n';
        shown.text += lines[i];
    }
    return shown;
}

std::string shown_archive_entry_name(const std::string& name) {
    size_t chars = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Fires at the start of character 73, so a name of exactly 72 characters comes back whole
        // and the cut falls between characters.
        if (chars++ == kArchiveNameShownChars) return name.substr(0, i) + "\u2026";
    }
    return name;
}

std::optional<std::string> preview_header_title(const std::optional<std::string>& path) {
    if (!path || path->empty()) return std::nullopt;
    std::string name = PathRules::last_component(*path);
    return name.empty() ? *path : name;
}

std::string pin_tooltip(bool pinned) { return tr(pinned ? "Unpin preview" : "Pin preview"); }

}  // namespace tovimar
