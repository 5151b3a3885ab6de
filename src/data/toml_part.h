#pragma once
// One part of a loose TOML file, cut out so that only it is read as TOML: Yazi's files are read
// by tables, and a stray line elsewhere must not cost the tables the program reads.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// The dotted key of a "[key]" or "[[key]]" line with nothing after it but a comment; none for
// any other line (an array value starting with "[" among them).
std::optional<std::string_view> toml_table_header_key(std::string_view line);

// The lines under the table headers that `keeps` accepts (by their dotted key), every other line
// left blank so that TOML's line numbers stay those of the file. A line inside a multi-line
// string is never taken for a header. `each_line`, when given, sees every line with the header
// key it starts, if any, and whether the line is kept.
std::string toml_tables_part(
    std::string_view text, const std::function<bool(std::string_view key)>& keeps,
    const std::function<void(std::string_view line, std::optional<std::string_view> header,
                             bool kept)>& each_line = {});

}  // namespace tovimar
