/*
 * Decides start values from the arguments alone: an appearance that names a mode wins over the
 * kit's flag and over the saved session.
 */
#include "workspace/start_rules.h"

#include "data/translation.h"

namespace tovimar {
namespace {

// The match is exact, so "Dark" or an empty text names no mode and leaves the choice to the
// callers' fallbacks.
bool names_a_mode(std::string_view text) { return text == "dark" || text == "light"; }

}  // namespace

std::string start_theme_mode(bool kit_dark, std::string_view appearance) {
    if (names_a_mode(appearance)) return std::string(appearance);
    return kit_dark ? "dark" : "light";
}

std::optional<std::string> theme_mode_from_session(std::string_view appearance,
                                                   const std::optional<std::string>& saved) {
    if (names_a_mode(appearance) || !saved || !names_a_mode(*saved)) return std::nullopt;
    return saved;
}

std::optional<std::string> relocation_notice(const char* old_dir) {
    if (old_dir == nullptr || *old_dir == '\0') return std::nullopt;
    return tr_named("Install moved. You may delete the old directory after verifying: {old}",
                    {{"old", old_dir}});
}

}  // namespace tovimar
