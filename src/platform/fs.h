#pragma once
// Whole-file reads and writes and folder creation.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Creates `path` and every missing parent. An existing folder is success.
Status create_dirs(const std::string& path, unsigned mode = 0777);

// Writes `content` as the whole new file at `path`: a temp file in the same folder (O_EXCL;
// `mode` when given, else the old file's mode or 0600), fsync, rename over the target, fsync of
// the folder. On failure the old file is untouched and no temp file stays. The folder must
// exist. After a write, temp files for the same target left by processes that no longer run are
// removed.
Status atomic_write(const std::string& path, std::string_view content,
                    std::optional<mode_t> mode = std::nullopt);

// The whole file, failing when it is not a regular file or larger than `max_bytes`.
Result<std::string> read_whole_file(const std::string& path, size_t max_bytes = 64u << 20);

// lstat existence: a dangling symlink exists.
bool path_exists_no_follow(const std::string& path);

// The target text of the symbolic link at `path`, whole; the error message is the system's text
// (not a link, missing, unreadable).
Result<std::string> read_symlink(const std::string& path);

// stat: a link to a folder is a folder.
bool is_folder_on_disk(const std::string& path);

// The target text of a symbolic link that leads nowhere (its target is missing or unreachable);
// none for a link that works, for anything that is not a link and for a missing path.
std::optional<std::string> dangling_link_target(const std::string& path);

// A run elevated by a user hands what it creates below `folder` back to that user, so that the
// user's own runs can still change it. While set, create_dirs and atomic_write apply it.
struct CreatedFilesOwner {
    uid_t uid;
    std::string folder;
};
void set_created_files_owner(std::optional<CreatedFilesOwner> owner);

// Applies that rule to one entry this process has just created (through `fd` when given).
void hand_over_created(const std::string& path, int fd = -1);

}  // namespace tovimar
