#pragma once
// The copies of fd and rg a build may carry inside the program (CMake option
// TOVIMAR_EMBED_TOOLS, off by default), written out as `Data/runtime/search-tools/{name}-{tag}`
// (mode 0755) when first needed. Without stored copies the search path is used instead.

#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// The carried bytes of "fd" or "rg"; none for other names or when the build carries none.
std::optional<std::string_view> stored_tool_bytes(std::string_view name);

// The written-out copy of "fd" or "rg", written at most once per process; none when the build
// carries no copy or it cannot be written.
std::optional<std::string> materialize_stored_tool(std::string_view name);

// Writes `bytes` as `folder/file_name` unless a file with exactly these bytes is there already
// (anything else there is replaced), through a ".part" file and a rename; mode 0755. The path,
// or none when the file cannot be written.
std::optional<std::string> write_stored_tool(const std::string& folder, const std::string& file_name,
                                             std::string_view bytes);

}  // namespace tovimar
