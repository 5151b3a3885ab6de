#pragma once
// Texts the views show for sizes, file times, durations, file kinds, long names, file URLs and
// the "search://" locations of search-result panes. Pure and thread-safe.
// Folder comparison is PathRules::same_folder (platform/paths.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// Sizes: a number, a blank and "GB", "MB", "KB" (steps of 1,024) or "B" (whole count); the
// largest unit the count reaches. Decimals are correctly rounded, ties to even.
std::string format_size(uint64_t bytes);                        // 1 decimal above B
std::string format_size_short(uint64_t bytes, bool is_folder);  // KB whole; "" for a folder
std::string format_size_precise(uint64_t bytes);                // GB, MB 2 decimals; KB 1

enum class SizeUnitTint { None, Gigabytes, Megabytes };

// A size text split for drawing: the unit set apart and tinted for GB and MB. A text without a
// known unit ending (the empty text too) is all number with no unit.
struct SizeTextParts {
    std::string_view number;
    std::string_view unit;
    SizeUnitTint tint = SizeUnitTint::None;
};
SizeTextParts split_size_text(std::string_view size_text);

// File times are 100 ns ticks since 1601-01-01 UTC; this is 1970-01-01 00:00 UTC.
inline constexpr uint64_t kUnixEpochFiletime = 116'444'736'000'000'000ULL;

// "YYYY-MM-DD HH:MM" in the machine's local time zone; "" when absent or before 1970.
std::string format_filetime_local(std::optional<uint64_t> filetime);

// "YYYY-MM-DD HH:MM:SS" in the machine's local time zone; "—" before 1970.
std::string format_filetime_local_seconds(uint64_t filetime);

// "YYYY-MM-DD HH:MM:SS UTC"; "—" before 1970.
std::string format_filetime_utc(uint64_t filetime);

// "99 ms" under 100 ms, else seconds with one decimal ("1.2 s").
std::string format_duration_ms(uint64_t ms);

// Translated kind of a file by its extension (ASCII lower-cased), e.g. "Image (.png)";
// "Folder" for folders, "File" without a usable extension.
std::string describe_file_kind(std::string_view path, bool is_folder);

// At most `limit` characters (Unicode scalar values, at least one) stay; a longer text keeps its
// first limit / 2 and the rest of its end around "…" (28: the first 14 and the last 13). Invalid
// UTF-8 is shown as U+FFFD.
std::string ellipsize_middle(std::string_view text, std::size_t limit = 28);

// "file://" + the path made absolute against the current folder (lexically, links kept);
// nothing is percent-encoded.
std::string file_url_for_path(std::string_view path);

// The first of "stem.ext", "stem (1).ext", "stem (2).ext", … (no ".ext" when `ext` is empty)
// that does not exist in `folder`. It only picks a name: another process may take it before the
// caller does, so callers create with O_CREAT|O_EXCL (or mkdir) and move on to the next number
// when the name was taken meanwhile.
std::string unique_child_path(std::string_view folder, std::string_view stem, std::string_view ext);

// "%XX" (hex, either case) becomes that byte; any other "%" stays. Invalid UTF-8 becomes U+FFFD.
std::string percent_decode(std::string_view text);

// "%" → "%25", then "?" → "%3F", then "&" → "%26"; unescape undoes exactly these three.
std::string escape_search_component(std::string_view text);
std::string unescape_search_component(std::string_view text);

struct SearchLocation {
    std::string query;
    std::optional<std::string> root;
};

// "search://{query}?root={root}", or "search://{query}" when `root` is empty.
std::string build_search_url(std::string_view query, std::string_view root);

// None unless `location` begins with "search://". The query is trimmed of white space.
std::optional<SearchLocation> parse_search_url(std::string_view location);

}  // namespace tovimar
