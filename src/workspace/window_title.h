#pragma once
// The main window's title from the title template and the active pane's location.

#include <string>
#include <string_view>

namespace tovimar {

// "Tovimar [Chooser]" in chooser mode; "Tovimar" for a blank template; otherwise the trimmed
// template with "{cwd}", then "{app}", then "{name}" filled in. Other braces stay as written.
std::string window_title(bool chooser_mode, std::string_view title_format,
                         std::string_view location);

// True, and `shown` takes `title`, only when the title changed.
bool take_new_title(std::string& shown, const std::string& title);

}  // namespace tovimar
