/*
 * Searches lower-cased copies of a text and a query, then cuts the original text at the hits into
 * consecutive plain and marked pieces.
 */
#include "data/highlight_matches.h"

#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

std::vector<MatchPiece> highlight_matches(std::string_view text, std::string_view query) {
    if (trim_white_space(query).empty()) return {{std::string(text), false}};
    const std::string haystack = to_lower_ascii(text);
    const std::string needle = to_lower_ascii(query);
    std::vector<MatchPiece> pieces;
    // Everything before plain_start is already in pieces. Offsets found in haystack are used on
    // text, so lowering must keep every byte's position.
    size_t plain_start = 0;
    size_t at = haystack.find(needle);
    while (at != std::string::npos) {
        if (at > plain_start)
            pieces.push_back({std::string(text.substr(plain_start, at - plain_start)), false});
        pieces.push_back({std::string(text.substr(at, needle.size())), true});
        plain_start = at + needle.size();
        at = haystack.find(needle, plain_start);
    }
    if (plain_start < text.size()) pieces.push_back({std::string(text.substr(plain_start)), false});
    return pieces;
}

}  // namespace tovimar
