#pragma once
// The per-user runtime folder that holds the instance lock and the indexer's socket:
// $XDG_RUNTIME_DIR/tovimar, else /tmp/tovimar-<uid>. Shared by an elevated copy, which is handed
// the invoking user's XDG_RUNTIME_DIR and checks ownership against that user.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

// Longest file name kept inside the folder; the folder path leaves room for it in `sun_path`.
inline constexpr size_t runtime_file_name_limit = 24;

// Makes the folder (0700) when missing and checks it is safe: a real folder (not a symlink),
// owned by `owner`, with no group or other permission bits. An XDG folder that is unset,
// relative or too long for a socket path gives way to `<tmp_base>/tovimar-<owner>`.
Result<std::string> ensure_runtime_dir_in(const std::optional<std::string>& xdg_runtime_dir,
                                          const std::string& tmp_base, uid_t owner);

// The same for this process: XDG_RUNTIME_DIR, /tmp and the invoking user.
Result<std::string> ensure_runtime_dir();

// The checked folder, held open: a process running as root acts inside it only through `fd`,
// so a user who swaps the path for a link afterwards cannot redirect it.
struct RuntimeFolder {
    std::string path;
    UniqueFd fd;
};

Result<RuntimeFolder> open_runtime_dir_in(const std::optional<std::string>& xdg_runtime_dir,
                                          const std::string& tmp_base, uid_t owner);
Result<RuntimeFolder> open_runtime_dir();

}  // namespace tovimar
