#pragma once
// Pure helpers for POSIX paths on a remote server. They never touch the local file system.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovimar {

// Trailing "/" removed; "", "." and "/" give "/"; "/a" gives "/"; a name without "/" gives ".".
std::string remote_parent_path(std::string_view path);

// "{folder}/{name}"; the name alone when it begins with "/" or the folder is "" or ".".
std::string remote_join_path(std::string_view folder, std::string_view name);

// Empty and "." segments dropped, ".." removes the previous segment, a leading "/" kept; an
// empty relative result is ".".
std::string normalize_remote_path(std::string_view path);

// ("/", "/") first, then (segment, absolute path so far) per non-empty segment.
std::vector<std::pair<std::string, std::string>> remote_breadcrumbs(std::string_view path);

}  // namespace tovimar
