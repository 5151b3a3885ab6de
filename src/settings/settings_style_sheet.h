#pragma once
// The style-sheet rules of the settings blocks (page header, rows, cards, tables, field
// messages), part of the application style sheet.

#include <string>

#include "settings/style_sheet.h"

namespace tovimar {

std::string settings_style_rules(const StyleInputs& in);

}  // namespace tovimar
