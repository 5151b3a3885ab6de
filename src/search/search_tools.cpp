/*
 * Looks for a helper program in a fixed order of places and returns the first path that turns up,
 * or none when every place fails.
 */
#include "search/search_tools.h"

#include <sys/stat.h>

#include "data/data_paths.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "search/stored_tools.h"

namespace tovimar {
namespace {

bool is_file(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts, while a folder that has the tool's
    // name does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> find_search_tool(std::string_view name) {
    if (name == "fd" || name == "rg") {
        // A stored copy that is absent or cannot be written out is no error; the search moves on
        // to the executable's folder.
        if (std::optional<std::string> stored = materialize_stored_tool(name)) return stored;
    }
    const std::optional<std::string> folder = exe_dir();
    if (!folder) return std::nullopt;
    for (const std::string& candidate :
         {PathRules::join(PathRules::join(*folder, "tools"), name), PathRules::join(*folder, name)}) {
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> find_fd() {
    if (std::optional<std::string> tool = find_search_tool("fd")) return tool;
    if (std::optional<std::string> fd = find_on_path("fd")) return fd;
    return find_on_path("fdfind");
}

}  // namespace tovimar
