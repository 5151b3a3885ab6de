#pragma once
// The font summary: size and the family name from the OpenType/TrueType "name" table.

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Fails with the system's text when the size cannot be read.
Result<std::string> font_preview_text(const std::string& path);

// The family name (name id 1) from the first "name" table of the font bytes.
std::optional<std::string> font_family_name(std::string_view font);

}  // namespace tovimar
