/*
 * Translates the label before lower-casing it, so a search matches the language on screen, at any
 * place within the label.
 */
#include "settings/settings_pages.h"

#include <string>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

bool settings_nav_shows(std::string_view label, std::string_view search) {
    const std::string_view needle = trim_white_space(search);
    if (needle.empty()) return true;
    return to_lower_unicode(tr(label)).find(to_lower_unicode(needle)) != std::string::npos;
}

}  // namespace tovimar
