#pragma once
// "Lite regex" over code points: "." matches any one character, "x*" zero or more of x, "x?"
// zero or one of x, every other character itself. There is no escape; "^" and "$" are the
// caller's.

#include <span>

namespace tovimar {

// Whether `pattern` matches at the start of `text`; with `end_anchored` the match must consume
// the whole text. Each (pattern, text) position is decided once, so no pattern takes more than
// pattern length × text length steps.
bool lite_regex_match_here(std::span<const char32_t> pattern, std::span<const char32_t> text,
                           bool end_anchored);

// Whether `pattern` matches at the start (with `start_anchored`) or at any position from the
// first character up to the end of `text`.
bool lite_regex_find(std::span<const char32_t> pattern, std::span<const char32_t> text,
                     bool start_anchored, bool end_anchored);

}  // namespace tovimar
