#pragma once
// Theme files: the small JSON document that carries a family, a mode and the token overrides of
// that family and mode from one installation to another.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

inline constexpr char theme_file_default_name[] = "tovimar-theme.json";
// Larger files are refused unread.
inline constexpr size_t max_theme_file_bytes = 1u << 20;

using ThemeFileOverrides = std::map<std::string, std::string>;

// The exported text: fixed member order and layout, LF line ends, no final line end.
std::string theme_export_text(std::string_view family, std::string_view mode,
                              const ThemeFileOverrides& overrides);

// What an import reads; absent members (or null) change nothing.
struct ThemeFile {
    std::optional<std::string> family;
    std::optional<ThemeFileOverrides> overrides;
};

// An object with the optional members `family` and `overrides` (others ignored), or an array of
// those two in that order. Strict JSON, nesting at most 128 deep.
Result<ThemeFile> parse_theme_file(std::string_view text);

}  // namespace tovimar
