/*
 * Descends one folder at a time through open descriptors, making what is missing and recording it,
 * and puts a finished file in place inside a folder so reached. Names are resolved relative to the
 * descriptor just opened; the full path serves for messages and for the record of made folders.
 */
#include "ops/inner_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ops/op_texts.h"
#include "platform/paths.h"

namespace tovimar {

void MadeFolders::remove_all() {
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) ::rmdir(it->c_str());
    paths.clear();
}

Result<UniqueFd> open_inner_folder(int root, const std::string& root_path,
                                   const std::vector<std::string>& parts, size_t count,
                                   MadeFolders& made) {
    constexpr int kEnter = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // A duplicate, so the caller keeps its own descriptor; with a count of 0 it is what comes
    // back.
    UniqueFd folder(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    std::string path = root_path;
    for (size_t i = 0; i < count; ++i) {
        path = PathRules::join(path, parts[i]);
        // Most folders are there already: entered first, made only when missing.
        UniqueFd next(::openat(folder.get(), parts[i].c_str(), kEnter));
        if (!next.valid() && errno == ENOENT) {
            if (::mkdirat(folder.get(), parts[i].c_str(), 0755) == 0) {
                made.paths.push_back(path);
            } else if (errno != EEXIST) {
                return os_error(errno, "cannot create folder", path);
            }
            // After EEXIST someone else made the name first; O_NOFOLLOW still refuses a link put
            // there.
            next = UniqueFd(::openat(folder.get(), parts[i].c_str(), kEnter));
        }
        if (!next.valid()) return os_error(errno, "cannot enter folder", path);
        folder = std::move(next);
    }
    return folder;
}

Status place_file(int folder, const std::string& temp, const std::string& name,
                  const std::string& target) {
    if (::renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return {};
    // Not every file system supports RENAME_NOREPLACE. A hard link also fails with EEXIST on a
    // taken name, so the fallback does not replace either.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::linkat(folder, temp.c_str(), folder, name.c_str(), 0) == 0) {
            ::unlinkat(folder, temp.c_str(), 0);
            return {};
        }
    }
    if (errno == EEXIST) return Error{target_exists_text(target), EEXIST};
    return os_error(errno, "cannot create file", target);
}

}  // namespace tovimar
