#pragma once
// What a location typed or pasted into the path bar means: a text for the workspace ("trash:",
// "sftp://", "ssh://"), a location the pane opens as it is ("archive://", "search://", a name
// inside a non-local pane), a local path to check and open, or why it is refused. Quotes at
// both ends go, "file:" URLs are decoded, "~" is the home folder and a relative path is taken
// from the pane's local folder.

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct TypedLocation {
    enum class Kind { workspace, location, local_path, failure };
    Kind kind = Kind::failure;
    std::string text;  // the location, path, or the failure's status text
    bool operator==(const TypedLocation&) const = default;
};

struct TypedLocationBase {
    std::optional<std::string> local_folder;  // the pane's folder when it shows a local one
    std::optional<std::string> home;          // none: "~" stays as typed
};

TypedLocation parse_typed_location(std::string_view typed, const TypedLocationBase& base);

// "~" and "~/…" on the home folder, and a relative path on the local folder; other texts as
// they are. Shared by the parse and the completions.
std::string resolve_typed_path(std::string_view path, const TypedLocationBase& base);

// Quotes ('"' and '\'', any mix) removed at both ends.
std::string_view strip_outer_quotes(std::string_view text);

}  // namespace tovimar
