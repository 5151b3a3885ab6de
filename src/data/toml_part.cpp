/*
 * Walks the text line by line and blanks the lines outside the wanted tables. Two things carry
 * over from line to line: whether the current table is kept and which multi-line string is still
 * open. A line is tested as a header only while no string is open, and lines before the first
 * header are left blank.
 */
#include "data/toml_part.h"

#include "data/utf8.h"

namespace tovimar {
namespace {

// The delimiter of a multi-line string still open after `line`, given the one open before it.
std::string_view open_multi_line_string(std::string_view line, std::string_view open) {
    size_t at = 0;
    while (at < line.size()) {
        if (open.empty()) {
            const size_t comment = line.find('#', at);
            const size_t basic = line.find("\"\"\"", at);
            const size_t literal = line.find("'''", at);
            // npos is the largest value, so min picks whichever delimiter comes first, and a
            // missing "#" never counts as coming earlier. In a = """x""" # ''' the first string
            // closes, then the ''' lies behind the "#" and opens nothing.
            const size_t first = std::min(basic, literal);
            if (first == std::string_view::npos || first > comment) return {};
            open = first == basic ? "\"\"\"" : "'''";
            at = first + 3;
        } else {
            const size_t close = line.find(open, at);
            if (close == std::string_view::npos) return open;
            at = close + 3;
            // A closing run may hold up to two more quotes of the string's own.
            while (at < line.size() && line[at] == open.front()) ++at;
            open = {};
        }
    }
    return open;
}

}  // namespace

std::optional<std::string_view> toml_table_header_key(std::string_view raw) {
    std::string_view line = trim_white_space(raw);
    if (!line.starts_with('[')) return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view key = line.substr(0, close);
    while (key.starts_with('[')) key.remove_prefix(1);
    key = trim_white_space(key);
    // A comma or an opening brace points to an array value such as "[1, 2]", not to a table name.
    if (key.empty() || key.find_first_of(",{") != std::string_view::npos) return std::nullopt;
    std::string_view after = line.substr(close);
    while (after.starts_with(']')) after.remove_prefix(1);
    after = trim_white_space(after);
    if (!after.empty() && !after.starts_with('#')) return std::nullopt;
    return key;
}

std::string toml_tables_part(
    std::string_view text, const std::function<bool(std::string_view key)>& keeps,
    const std::function<void(std::string_view line, std::optional<std::string_view> header,
                             bool kept)>& each_line) {
    std::string part;
    bool inside = false;
    std::string_view open_string;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::optional<std::string_view> header =
            open_string.empty() ? toml_table_header_key(line) : std::nullopt;
        if (header) inside = keeps(*header);
        // Updated after the header test, which needs the state from before this line; the line
        // itself may open or close a string.
        open_string = open_multi_line_string(line, open_string);
        if (each_line) each_line(line, header, inside);
        if (inside) part += line;
        // Added for a blanked line too, and for a last line that had none, so the line count is
        // kept.
        part += '\n';
    }
    return part;
}

}  // namespace tovimar
