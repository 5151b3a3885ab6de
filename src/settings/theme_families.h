#pragma once
// The ten built-in theme families: the seed colours of each family's light and dark variant,
// from which the application palette is derived.

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tovimar {

struct ThemeVariant {
    std::string_view bg, surface, chrome, text, accent, folder;
    std::span<const std::pair<std::string_view, std::string_view>> extras;  // token, hex text
    std::optional<std::string_view> danger, ok, warn;
};

struct ThemeFamily {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    ThemeVariant light;
    ThemeVariant dark;
};

// In display order; the first, "pure", is the default.
std::span<const ThemeFamily> theme_families();

// The family whose id equals `id` exactly.
const ThemeFamily* find_theme_family(std::string_view id);

}  // namespace tovimar
