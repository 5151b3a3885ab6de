#pragma once
// POSIX path rules. Every split, join and comparison of paths goes through here.
// Paths are raw bytes: "/" separates, "\" is an ordinary name character, case is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar::PathRules {

// Identity key of a path: a trailing "/" trimmed, "/" itself stays "/", case kept.
std::string key(std::string_view path);

// Folder location form: always ends with "/".
std::string folder_location(std::string_view path);

// `base` joined with `name`; a name that is empty gives `base`, an absolute name replaces `base`.
std::string join(std::string_view base, std::string_view name);

// The parent folder's key; none at "/" and for a relative single component.
std::optional<std::string> parent(std::string_view path);

// Last component ("" for "/").
std::string last_component(std::string_view path);

// Non-empty components in order ("/a//b/" gives a, b).
std::vector<std::string> components(std::string_view path);

// True when both name the same place (keys equal).
bool same_folder(std::string_view a, std::string_view b);

bool is_absolute(std::string_view path);

// True when `path` is `ancestor` or lies below it.
bool is_within(std::string_view path, std::string_view ancestor);

// A file name's extension: the text after its last ".", none when there is no dot, when the only
// dot is the first character (".profile") and for "..". "a.tar.gz" has "gz", "a." has "".
std::optional<std::string> extension(std::string_view name);

// The name without "." and its extension; the whole name when it has no extension.
std::string stem(std::string_view name);

}  // namespace tovimar::PathRules

namespace tovimar {

// Full path of the running executable, asked anew each call (" (deleted)" stripped).
std::optional<std::string> current_exe_path();

// Test seam: until cleared, current_exe_path() answers `answer` (none: the path is unknown).
void override_exe_path_for_tests(std::optional<std::string> answer);
void clear_exe_path_override();

}  // namespace tovimar
