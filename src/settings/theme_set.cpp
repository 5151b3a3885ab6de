/*
 * Parses theme sets from JSON and keeps their themes in a registry by name. Text goes through
 * parse_theme_set, which reads each array entry with read_theme and its colour maps with
 * read_colors; the first error ends the whole parse. The registry's two load methods differ only
 * in which theme wins when a name is taken. reload_folder starts from an empty registry and feeds
 * it the files of a folder in sorted order.
 */
#include "settings/theme_set.h"

#include <algorithm>
#include <filesystem>

#include "data/json_strict.h"
#include "platform/fs.h"

namespace tovimar {
namespace {

constexpr size_t max_theme_file_bytes = 1u << 20;

// The result is all or nothing: one colour that does not parse fails the whole map, and the
// message carries the place, role and text.
Result<std::map<std::string, Color, std::less<>>> read_colors(const Json& value,
                                                              const std::string& where) {
    Result<std::map<std::string, std::string>> texts =
        json_read<std::map<std::string, std::string>>(value);
    if (!texts) return Error{where + ": " + texts.error().message};
    std::map<std::string, Color, std::less<>> colors;
    for (const auto& [role, text] : *texts) {
        const std::optional<Color> color = parse_hex_color(text);
        if (!color) return Error{where + ": \"" + role + "\": not a colour: " + text};
        colors.emplace(role, *color);
    }
    return colors;
}

Result<KitThemeConfig> read_theme(const Json& value, size_t index) {
    // The place in error messages, such as themes[2], and themes[2].colors for its colour map.
    const std::string where = "themes[" + std::to_string(index) + "]";
    JsonObjectReader reader(value, where);
    KitThemeConfig theme;
    std::string mode;
    reader.required("name", theme.name);
    reader.required("mode", mode);
    // Both required members are checked here at once, before mode is compared.
    if (!reader.ok()) return Error{reader.error()};
    if (mode != "dark" && mode != "light") return Error{where + ": unknown mode " + mode};
    theme.dark = mode == "dark";
    // An absent colors or highlight member is no error; its map stays empty.
    if (const Json* colors = reader.find("colors")) {
        auto read = read_colors(*colors, where + ".colors");
        if (!read) return read.error();
        theme.colors = std::move(read).value();
    }
    if (const Json* highlight = reader.find("highlight")) {
        auto read = read_colors(*highlight, where + ".highlight");
        if (!read) return read.error();
        theme.highlight = std::move(read).value();
    }
    return theme;
}

}  // namespace

Result<ThemeSet> parse_theme_set(std::string_view text) {
    Result<Json> json = parse_json_strict(text);
    if (!json) return json.error();
    JsonObjectReader reader(*json, "theme set");
    ThemeSet set;
    reader.required("name", set.name);
    const Json* themes = reader.find("themes");
    if (!reader.ok()) return Error{reader.error()};
    if (!themes || !themes->is_array()) return Error{"theme set: \"themes\" must be an array"};
    for (size_t i = 0; i < themes->size(); ++i) {
        Result<KitThemeConfig> theme = read_theme((*themes)[i], i);
        if (!theme) return theme.error();
        set.themes.push_back(std::move(theme).value());
    }
    return set;
}

Status ThemeRegistry::load_theme_set(std::string_view text) {
    Result<ThemeSet> set = parse_theme_set(text);
    if (!set) return set.error();
    // The set is fully parsed by now, so an error cannot leave part of it registered. Of two
    // themes with one name in the set, the last wins.
    for (KitThemeConfig& theme : set.value().themes) {
        themes_.insert_or_assign(theme.name, std::move(theme));
    }
    return {};
}

Status ThemeRegistry::load_missing_themes(std::string_view text) {
    Result<ThemeSet> set = parse_theme_set(text);
    if (!set) return set.error();
    for (KitThemeConfig& theme : set.value().themes) {
        // Within one set the first theme of a name wins here, unlike in load_theme_set.
        if (!themes_.contains(theme.name)) themes_.emplace(theme.name, std::move(theme));
    }
    return {};
}

void ThemeRegistry::reload_folder(const std::string& folder) {
    // This drops every registered theme, including those added by load_missing_themes, so such
    // themes have to be added again after a reload.
    themes_.clear();
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // A folder that cannot be opened yields no entries through the error code overload, which
    // leaves the registry empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting settles which duplicate wins: b.json replaces a
    // theme of the same name from a.json.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        Result<std::string> text = read_whole_file(file.string(), max_theme_file_bytes);
        if (text) (void)load_theme_set(*text);
    }
}

// The pointer stays valid while other themes are added, but not past reload_folder.
const KitThemeConfig* ThemeRegistry::find(std::string_view name) const {
    const auto it = themes_.find(name);
    return it == themes_.end() ? nullptr : &it->second;
}

std::vector<std::string> ThemeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, theme] : themes_) out.push_back(name);
    return out;
}

}  // namespace tovimar
