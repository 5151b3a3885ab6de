/*
 * Sorts a typed text by its prefix, compared in lower case, while the result keeps the case as
 * typed. The workspace and pane schemes are tested before quotes are removed, web and mail
 * addresses after. What remains is a path, decoded first if it is a file URL, and the home folder
 * or the pane's folder makes it absolute where possible. A path that is still relative goes out as
 * a location for the pane to open.
 */
#include "pane/typed_location.h"

#include "data/text_format.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

bool starts_with_any(std::string_view lower, std::initializer_list<std::string_view> prefixes) {
    for (std::string_view prefix : prefixes) {
        if (lower.starts_with(prefix)) return true;
    }
    return false;
}

TypedLocation failure(std::string_view trimmed) {
    if (trimmed.empty()) return {TypedLocation::Kind::failure, tr("invalid path: empty")};
    return {TypedLocation::Kind::failure,
            tr_named("invalid path: unsupported address ({trimmed})",
                     {{"trimmed", std::string(trimmed)}})};
}

// The path of a "file:" URL (after "file:"); none for a host other than this machine, a host
// with no path, or no path at all.
std::optional<std::string> file_url_path(std::string_view rest) {
    std::string_view path = rest;
    if (rest.starts_with("//")) {
        const std::string_view after = rest.substr(2);
        const size_t slash = after.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = after.substr(0, slash);
        if (!host.empty() && to_lower_ascii(host) != "localhost") return std::nullopt;
        path = after.substr(slash);
    }
    if (path.empty()) return std::nullopt;
    return percent_decode(path);
}

}  // namespace

// The quotes need not pair up: "'a" becomes "a". The result points into the caller's characters,
// so these must outlive it.
std::string_view strip_outer_quotes(std::string_view text) {
    const auto quote = [](char c) { return c == '"' || c == '\''; };
    while (!text.empty() && quote(text.front())) text.remove_prefix(1);
    while (!text.empty() && quote(text.back())) text.remove_suffix(1);
    return text;
}

std::string resolve_typed_path(std::string_view path, const TypedLocationBase& base) {
    if (base.home && (path == "~" || path.starts_with("~/"))) {
        // "~" loses one character and leaves an empty rest; "~/a" loses two and leaves "a", since
        // a rest with its slash would look absolute. "~name" is not matched.
        return PathRules::join(*base.home, path.substr(path.size() > 1 ? 2 : 1));
    }
    if (!PathRules::is_absolute(path) && base.local_folder) {
        return PathRules::join(*base.local_folder, path);
    }
    return std::string(path);
}

TypedLocation parse_typed_location(std::string_view typed, const TypedLocationBase& base) {
    const std::string_view trimmed = trim_white_space(typed);
    const std::string lower = to_lower_ascii(trimmed);
    if (starts_with_any(lower, {"trash:", "sftp://", "ssh://"})) {
        return {TypedLocation::Kind::workspace, std::string(trimmed)};
    }
    // The pane's own location texts, as the edit starts with them.
    if (starts_with_any(lower, {"archive://", "search://"})) {
        return {TypedLocation::Kind::location, std::string(trimmed)};
    }
    const std::string_view bare = strip_outer_quotes(trimmed);
    // Quotes alone end here as well, and the message shows them because it is made from the text
    // before they were removed.
    if (bare.empty()) return failure(trimmed);
    const std::string bare_lower = to_lower_ascii(bare);
    if (starts_with_any(bare_lower, {"http://", "https://", "ftp://", "mailto:"})) {
        return failure(trimmed);
    }
    std::string path;
    if (bare_lower.starts_with("file:")) {
        // Cut from `bare`, not from its lower-case copy, so that the path keeps its case; 5 is the
        // length of "file:".
        std::optional<std::string> decoded = file_url_path(bare.substr(5));
        if (!decoded) return failure(trimmed);
        path = std::move(*decoded);
    } else {
        path = std::string(bare);
    }
    path = resolve_typed_path(path, base);
    if (!PathRules::is_absolute(path)) return {TypedLocation::Kind::location, std::move(path)};
    return {TypedLocation::Kind::local_path, std::move(path)};
}

}  // namespace tovimar
