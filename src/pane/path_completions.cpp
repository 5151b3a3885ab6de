/*
 * Splits the typed text at its last slash, lists the folder before it and keeps the entries whose
 * names start with the rest. Folders come before files, each group sorted by path, and the list is
 * then cut to the limit.
 */
#include "pane/path_completions.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {

std::vector<PathCompletion> path_completions(std::string_view typed,
                                             const TypedLocationBase& base) {
    const std::string_view text = strip_outer_quotes(trim_white_space(typed));
    // "/home/us" gives the folder "/home/" and the prefix "us"; text without a slash completes to
    // nothing.
    const size_t slash = text.rfind('/');
    if (text.empty() || slash == std::string_view::npos) return {};
    const std::string folder = resolve_typed_path(text.substr(0, slash + 1), base);
    const std::string prefix = to_lower_unicode(text.substr(slash + 1));

    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return {};
    std::vector<PathCompletion> folders;
    std::vector<PathCompletion> files;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Case is ignored, and the name is made valid UTF-8 for the comparison only; the path
        // below keeps its original bytes.
        if (!prefix.empty() && !to_lower_unicode(to_valid_utf8(name)).starts_with(prefix)) {
            continue;
        }
        std::string path = PathRules::join(folder, name);
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder, while a dangling link
        // fails and lands among the files.
        const bool is_dir = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        (is_dir ? folders : files).push_back({std::move(path), is_dir});
    }
    const auto by_path = [](const PathCompletion& a, const PathCompletion& b) {
        return a.path < b.path;
    };
    std::sort(folders.begin(), folders.end(), by_path);
    std::sort(files.begin(), files.end(), by_path);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()),
                   std::make_move_iterator(files.end()));
    // Cut only after sorting, since readdir returns entries in no set order. Enough folders can
    // push out all files.
    if (folders.size() > kMaxPathCompletions) folders.resize(kMaxPathCompletions);
    return folders;
}

}  // namespace tovimar
