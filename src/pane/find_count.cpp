/*
 * Lowers and trims the find text once and compares it with each row's stored lower-case name in a
 * single pass. A blank text is found in every name, so it counts all rows.
 */
#include "pane/find_count.h"

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

std::string find_count_text(const ShownRows& rows,
                            const std::optional<PaneItemRef>& cursor, std::string_view find_text) {
    const std::string needle = to_lower_unicode(trim_white_space(find_text));
    size_t matches = 0;
    size_t position = 0;
    for (const PaneEntry& row : rows) {
        if (row.name_lower.find(needle) == std::string::npos) continue;
        ++matches;
        // Taken after the count went up, hence 1-based: with three matches and the cursor on the
        // second it gives 2 of 3.
        if (cursor && item_matches_row(*cursor, row)) position = matches;
    }
    if (matches == 0) return tr("no matches");
    const std::string at = std::to_string(position);
    const std::string total = std::to_string(matches);
    return tr_positional("{} of {}", {at, total});
}

}  // namespace tovimar
