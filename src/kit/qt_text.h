#pragma once
// Our texts are UTF-8 std::strings; widgets take QStrings.

#include <QString>
#include <string>
#include <string_view>

namespace tovimar {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

inline QString qsv(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text of a translation key in the current language.
QString trq(std::string_view key);

}  // namespace tovimar
