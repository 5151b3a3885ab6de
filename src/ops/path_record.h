#pragma once
// Paths as one line of text that keeps every byte: a name may hold a newline, a tab or bytes that
// are not UTF-8. Ordinary names read as themselves; a backslash, control bytes and bytes that are
// not UTF-8 are written as "\\", "\n", "\t", "\r" and "\xHH". The trash record and the result
// lines of file operations use this one pair, so what went in comes back byte for byte.

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// Valid UTF-8 with no control byte, so it fits on one line and shows as a person reads it.
std::string path_to_record_text(std::string_view path);

// The exact bytes again; none for a backslash that starts no escape above.
std::optional<std::string> path_from_record_text(std::string_view text);

}  // namespace tovimar
