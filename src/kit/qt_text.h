#pragma once
// Our texts are UTF-8 std::strings; widgets take QStrings.

#include <QString>
#include <string>

namespace tovimar {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace tovimar
