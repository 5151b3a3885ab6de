#pragma once
// What kind of preview a file gets, decided by its name alone (the file is never opened).

#include <cstdint>
#include <optional>
#include <string>

namespace tovimar {

enum class PreviewKind : uint8_t { Image, Text, Pdf, Media, Archive, Office, Font, Other };

// The part of the last component after its last ".", ASCII lower-cased. None for a name without
// ".", one whose only "." leads (".gitignore"), "..", and a name that is not valid UTF-8.
std::optional<std::string> preview_extension(const std::string& path);

// The extension as the summaries print it: lower-cased, or "?" when there is none.
std::string preview_extension_text(const std::string& path);

PreviewKind preview_kind_of(const std::string& path);

bool is_markdown_path(const std::string& path);

}  // namespace tovimar
