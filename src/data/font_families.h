#pragma once
// Rules on font family names and the font choices made from the settings.

#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct AppSettings;

// The first name of a comma-separated family list, trimmed.
std::string first_font_family(std::string_view families);

// True when the first family names a CJK font (a known marker, or a CJK ideograph in its name).
bool is_cjk_font_family(std::string_view families);

// True when the first family is not CJK and holds only ASCII letters, digits, blanks, "-", "_"
// and "&".
bool is_plain_latin_font_name(std::string_view families);

struct FileListFont {
    std::string family;
    int weight = 400;
    std::vector<std::string> fallbacks;
    bool operator==(const FileListFont&) const = default;
};

// The CJK font when it is on, else "Consolas"; the interface family is its fallback when the two
// are the same family.
FileListFont file_list_font(const AppSettings& settings);

// The interface text size: `ui_font_size` clamped to 14..22 px; 14 when it is not a number.
float ui_text_size(const AppSettings& settings);

}  // namespace tovimar
