#pragma once
// Theme sets: one JSON document naming a set and holding themes, each a mode and the colours of
// the widget kit's roles (assets/themes/README.md describes the format). The registry keeps
// every theme it loaded by name; a later theme of the same name replaces an earlier one.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "settings/color.h"

namespace tovimar {

struct KitThemeConfig {
    std::string name;
    bool dark = false;
    std::map<std::string, Color, std::less<>> colors;     // kit colour role → colour
    std::map<std::string, Color, std::less<>> highlight;  // editor, status and syntax colours
    bool operator==(const KitThemeConfig&) const = default;
};

struct ThemeSet {
    std::string name;
    std::vector<KitThemeConfig> themes;
};

// Strict JSON; a colour that does not parse or a mode other than "dark" or "light" is an error.
Result<ThemeSet> parse_theme_set(std::string_view text);

class ThemeRegistry {
public:
    // Adds the set's themes; on an error nothing changes.
    Status load_theme_set(std::string_view text);
    // The same, but a theme whose name is registered already is kept (a user's own "Kami").
    Status load_missing_themes(std::string_view text);

    // Forgets the themes loaded from a folder before and loads every "*.json" file of `folder`
    // (files that do not parse are skipped).
    void reload_folder(const std::string& folder);

    const KitThemeConfig* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, KitThemeConfig, std::less<>> themes_;
};

}  // namespace tovimar
