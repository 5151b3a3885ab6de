#pragma once
// Splits a text into the pieces a view paints plain or marked where a query matches.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// The background of a matched piece, 0xRRGGBB.
inline constexpr uint32_t match_highlight_rgb = 0xE8E8E8;

struct MatchPiece {
    std::string text;
    bool matched = false;
    bool operator==(const MatchPiece&) const = default;
};

// ASCII case is ignored; matches are found left to right without overlap and keep the text's
// own case. A query that is blank after trimming gives the whole text as one plain piece.
std::vector<MatchPiece> highlight_matches(std::string_view text, std::string_view query);

}  // namespace tovimar
