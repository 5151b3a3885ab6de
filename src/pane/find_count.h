#pragma once
// The find bar's match count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pane/shown_rows.h"

namespace tovimar {

// "{} of {}": the cursor row's 1-based place among the rows whose name contains the find text
// (case ignored; 0 when the cursor row does not match) and the number of those rows;
// "no matches" when none does. Translated.
std::string find_count_text(const ShownRows& rows,
                            const std::optional<PaneItemRef>& cursor, std::string_view find_text);

}  // namespace tovimar
