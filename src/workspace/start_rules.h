#pragma once
// Rules the workspace applies while it is built: the colour mode, the base text size and the
// notice of a moved install.

#include <optional>
#include <string>
#include <string_view>


namespace tovimar {

// The kit's mode ("dark" or "light"), unless the settings' appearance names one of them.
std::string start_theme_mode(bool kit_dark, std::string_view appearance);

// The saved session's appearance when the settings name neither mode and the session names one.
std::optional<std::string> theme_mode_from_session(std::string_view appearance,
                                                   const std::optional<std::string>& saved);

// The status text for an install moved from `old_dir`; none when the variable is unset or empty.
std::optional<std::string> relocation_notice(const char* old_dir);

}  // namespace tovimar
