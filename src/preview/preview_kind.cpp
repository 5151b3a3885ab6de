/*
 * Maps a file name to a preview kind through one table of extensions. The functions all go through
 * preview_extension, so they agree on case and on which names have no extension; such names end up
 * as Other.
 */
#include "preview/preview_kind.h"

#include <string_view>

#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/split_text.h"

namespace tovimar {
namespace {

// Each extension belongs to exactly one kind; the lists are space-separated.
struct KindExtensions {
    PreviewKind kind;
    std::string_view extensions;
};

// Entries must be lower case, because they are compared with a lower-cased extension. In the text
// list the space that ends each piece matters: adjacent literals are joined, and without it "cmd"
// and "yml" would become "cmdyml".
constexpr KindExtensions kExtensionTable[] = {
    {PreviewKind::Image, "avif bmp dds exr gif hdr ico jpeg jpg png qoi svg tga tif tiff webp"},
    {PreviewKind::Pdf, "pdf"},
    {PreviewKind::Media, "mp4 m4v mov webm mkv avi wmv mp3 wav flac aac ogg m4a"},
    {PreviewKind::Office, "docx xlsx pptx odt ods odp doc xls ppt"},
    {PreviewKind::Archive, "zip jar apk 7z rar tar gz tgz bz2 xz"},
    {PreviewKind::Font, "ttf otf ttc woff woff2"},
    {PreviewKind::Text,
     "txt md markdown rs toml json jsonc csv log xml html htm css js jsx ts tsx py ps1 bat cmd "
     "yml yaml ini cfg conf c h cpp hpp cs go java kt swift rb php sh sql gitignore "
     "editorconfig"},
};

}  // namespace

std::optional<std::string> preview_extension(const std::string& path) {
    const std::string name = PathRules::last_component(path);
    const auto extension = PathRules::extension(name);
    // The whole name is checked, so invalid bytes before the dot also mean no extension.
    if (!extension || !is_valid_utf8(name)) return std::nullopt;
    return to_lower_ascii(*extension);
}

std::string preview_extension_text(const std::string& path) {
    return preview_extension(path).value_or("?");
}

PreviewKind preview_kind_of(const std::string& path) {
    const auto extension = preview_extension(path);
    if (!extension) return PreviewKind::Other;
    for (const auto& [kind, extensions] : kExtensionTable) {
        for (const std::string_view listed : split_nonempty(extensions, ' ')) {
            // Whole words are compared, so "tif" does not match "tiff". Only the last suffix
            // counts: "a.tar.gz" is looked up as "gz" and is an Archive.
            if (listed == *extension) return kind;
        }
    }
    return PreviewKind::Other;
}

bool is_markdown_path(const std::string& path) {
    const auto extension = preview_extension(path);
    return extension && (*extension == "md" || *extension == "markdown");
}

}  // namespace tovimar
