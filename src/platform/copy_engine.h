#pragma once
// Copying and moving files and trees. Symlinks are recreated as symlinks, FIFOs with mkfifo;
// sockets and devices fail their item, and nothing but a regular file is ever opened for data.
// File data goes by reflink where the file system offers it, else copy_file_range, else
// read/write in 1 MiB blocks; holes stay holes. Mode and times are kept where the target file
// system allows. A file whose size or modification time changed by the end of its copy is copied
// once more, then fails with "{path} changed while it was copied".

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

struct CopyCancelled {};

// How the temp name of a cross-device move begins: what carries it is no whole item yet.
inline constexpr std::string_view kPartialCopyMark = ".tovimar-copy-";

// How a copy or move ended: whole, stopped by its cancel flag, or failed.
class [[nodiscard]] CopyResult {
public:
    CopyResult() = default;
    CopyResult(CopyCancelled) : cancelled_(true) {}
    CopyResult(Error error) : failed_(true), error_(std::move(error)) {}

    bool ok() const { return !cancelled_ && !failed_; }
    bool cancelled() const { return cancelled_; }
    bool failed() const { return failed_; }
    const Error& error() const { return error_; }

private:
    bool cancelled_ = false;
    bool failed_ = false;
    Error error_;
};

struct CopyControl {
    // Checked before every entry and every chunk of file data.
    const std::atomic<bool>* cancel = nullptr;
    // Bytes of file data written since the previous call.
    std::function<void(uint64_t)> on_bytes;
};

// Copies `source` (a file, link, FIFO, or a folder with its whole tree) to `target`, which must
// not exist: a taken target fails with code EEXIST and is left alone. Links are never followed,
// another mounted file system below a folder is never entered (EBUSY), and a folder is never
// copied into itself or below itself (EINVAL). A failed or cancelled copy removes everything it
// created, so no cut-short item stays under the target's name. What it creates is handed over
// by the rule of `set_created_files_owner`.
CopyResult copy_path_no_replace(const std::string& source, const std::string& target,
                                const CopyControl& control = {});

// Moves `source` to `target` without replacing: a rename on the same file system, else (EXDEV
// only) a copy that keeps owners where allowed and is flushed to disk, made under a temp name
// ".tovimar-copy-<pid>-<n>" beside the target and renamed into place when whole, then the
// removal of the source. A failed or cancelled copy is removed again and the source stays whole. When removing
// the source fails after a whole copy, both stay and that error is returned, so nothing is lost.
CopyResult move_path_no_replace(const std::string& source, const std::string& target,
                                const CopyControl& control = {});

// A name for a temp item in `target`'s folder: ".tovimar-copy-<pid>-<n>", new for each call.
std::string sibling_temp_path(const std::string& target);

// Copies one non-folder entry (file, symlink, FIFO) to `target`, replacing an existing file there
// through a temp name and rename, so a failed copy never leaves a cut-short target.
Status copy_entry_replacing(const std::string& source, const std::string& target);

// Copies the tree below `source` into `target` (created with its parents first), replacing files
// of the same name. The first error ends the copy and is returned; what was copied before stays.
Status copy_dir_recursive(const std::string& source, const std::string& target);

}  // namespace tovimar
