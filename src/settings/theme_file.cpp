/*
 * Writes a theme's family, mode and token overrides as JSON text and reads such a document back.
 * Export assembles the layout by hand and sends each caller-supplied name and value through
 * json_text. Import runs cheap checks on size and nesting before the strict parser, then passes
 * the members to read_member, which fills a ThemeFile. The exported version and mode are not read
 * back. Nothing is kept between calls.
 */
#include "settings/theme_file.h"

#include "data/json_strict.h"

namespace tovimar {
namespace {

// The limit is inclusive: 128 levels pass and 129 are refused.
constexpr size_t max_theme_depth = 128;

// Names and values as JSON strings, so a stored `"` or `\` cannot break the file.
std::string json_text(std::string_view text) {
    // With the replace handler, invalid UTF-8 becomes a replacement character instead of making
    // dump throw.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Counts brackets outside strings without parsing: {"a":["[["]} gives 2, as the two brackets in
// the string don't count.
size_t nesting_depth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Null leaves the member unset; the error text names the member that failed.
Status read_member(const Json& value, const char* name, ThemeFile& file) {
    if (value.is_null()) return {};
    if (std::string_view(name) == "family") {
        Result<std::string> family = json_read<std::string>(value);
        if (!family) return Error{"family: " + family.error().message};
        file.family = std::move(family).value();
    } else {
        Result<ThemeFileOverrides> overrides = json_read<ThemeFileOverrides>(value);
        if (!overrides) return Error{"overrides: " + overrides.error().message};
        file.overrides = std::move(overrides).value();
    }
    return {};
}

}  // namespace

std::string theme_export_text(std::string_view family, std::string_view mode,
                              const ThemeFileOverrides& overrides) {
    std::string text = "{\n  \"version\": \"tovimar.theme/v1\",\n";
    text += "  \"family\": " + json_text(family) + ",\n";
    text += "  \"mode\": " + json_text(mode) + ",\n";
    if (overrides.empty()) return text + "  \"overrides\": {}\n}";
    text += "  \"overrides\": {\n";
    size_t left = overrides.size();
    for (const auto& [name, value] : overrides) {
        // Counts down to leave the last entry without a comma: with two overrides, left becomes 1,
        // then 0.
        text += "    " + json_text(name) + ": " + json_text(value) + (--left ? ",\n" : "\n");
    }
    return text + "  }\n}";
}

Result<ThemeFile> parse_theme_file(std::string_view text) {
    if (text.size() > max_theme_file_bytes) return Error{"theme file too large"};
    if (nesting_depth(text) > max_theme_depth) return Error{"theme file nested too deep"};
    Result<Json> json = parse_json_strict(text);
    if (!json) return json.error();
    ThemeFile file;
    static constexpr const char* members[] = {"family", "overrides"};
    if (json->is_array()) {
        if (json->size() != 2) return Error{"a theme array holds family and overrides"};
        for (size_t i = 0; i < 2; ++i) {
            // In the array form the position selects the name: index 0 is family, index 1 is
            // overrides.
            if (Status read = read_member((*json)[i], members[i], file); !read) return read.error();
        }
        return file;
    }
    if (!json->is_object()) return Error{"a theme file is an object"};
    for (const char* name : members) {
        if (const auto it = json->find(name); it != json->end()) {
            if (Status read = read_member(*it, name, file); !read) return read.error();
        }
    }
    return file;
}

}  // namespace tovimar
