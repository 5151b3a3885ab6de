/*
 * Builds the window title by filling placeholders in a template, and tells whether it differs from
 * the one shown.
 */
#include "workspace/window_title.h"

#include "data/utf8.h"

namespace tovimar {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` cannot
    // loop forever. `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string window_title(bool chooser_mode, std::string_view title_format,
                         std::string_view location) {
    if (chooser_mode) return "Tovimar [Chooser]";
    std::string title(trim_white_space(title_format));
    if (title.empty()) return "Tovimar";
    replace_all(title, "{cwd}", location);
    replace_all(title, "{app}", "Tovimar");
    replace_all(title, "{name}", location);
    return title;
}

bool take_new_title(std::string& shown, const std::string& title) {
    if (shown == title) return false;
    shown = title;
    return true;
}

}  // namespace tovimar
