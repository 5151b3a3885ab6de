/*
 * Builds short translated pieces of text for preview summaries; the functions share no state and
 * return new strings.
 */
#include "preview/summary_lines.h"

#include "data/translation.h"
#include "preview/preview_limits.h"
#include "preview/preview_size_text.h"

namespace tovimar {

std::string size_line(uint64_t bytes) {
    const std::string size = format_preview_size(bytes);
    return tr_positional("Size: {}", {size});
}

std::string first_scanned_line() {
    const std::string size = format_preview_size(kSummaryPrefixBytes);
    return tr_positional("(first {} scanned)", {size});
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // Compares addresses, not contents, so {"a", "a"} still gives "a\na"; an empty list gives
        // an empty text.
        if (&line != &lines.front()) text += '\n';
        text += line;
    }
    return text;
}

std::string with_thumbnail_note(std::string text, bool thumbnail_shown) {
    // The search is case-sensitive: a text with only "Thumbnail" still gets the note.
    if (thumbnail_shown && text.find("thumbnail") == std::string::npos) {
        text += "\n\nSystem thumbnail preview shown.";
    }
    return text;
}

}  // namespace tovimar
