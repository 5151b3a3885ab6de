/*
 * Splits archive location texts, moves between inner folder paths and recognises archive
 * extensions, with "" standing for the archive root throughout.
 */
#include "ops/archive_location.h"

#include <array>

#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

namespace {

constexpr std::string_view kScheme = "archive://";

std::string_view trim_slashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<ArchiveLocation> parse_archive_url(std::string_view location) {
    location = trim_white_space(location);
    if (!location.starts_with(kScheme)) return std::nullopt;
    const std::string_view rest = location.substr(kScheme.size());
    const size_t bang = rest.find('!');
    const std::string_view archive = rest.substr(0, bang);
    if (trim_white_space(archive).empty()) return std::nullopt;
    const std::string_view inner =
        bang == std::string_view::npos ? std::string_view() : rest.substr(bang + 1);
    return ArchiveLocation{std::string(archive), std::string(trim_slashes(inner))};
}

std::optional<std::string> archive_inner_parent(std::string_view inner) {
    inner = trim_slashes(inner);
    if (inner.empty()) return std::nullopt;
    const size_t slash = inner.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    // Trimmed again because of doubled slashes: "docs//a" is cut to "docs/" and gives "docs".
    return std::string(trim_slashes(inner.substr(0, slash)));
}

// Joins without trimming, so inner must already have no trailing slash, as parse_archive_url
// leaves it; "docs/" and "a" would give "docs//a".
std::string archive_child_path(std::string_view inner, std::string_view name) {
    if (inner.empty()) return std::string(name);
    std::string out(inner);
    out += '/';
    out += name;
    return out;
}

bool is_archive_extension(std::string_view extension) {
    static constexpr std::array<std::string_view, 11> kArchives = {
        "zip", "7z", "rar", "tar", "tgz", "tbz2", "txz", "gz", "bz2", "xz", "zst"};
    const std::string lower = to_lower_ascii(extension);
    for (std::string_view known : kArchives) {
        if (lower == known) return true;
    }
    return false;
}

}  // namespace tovimar
