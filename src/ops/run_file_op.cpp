/*
 * Carries out one file operation by picking the branch for its type and reporting the result as
 * text. List operations go through run_list, which gathers lines from the items and keeps going
 * after a failure; single-path ones go through single, where an error becomes the whole outcome.
 * Both kinds share the small item helpers, which check the paths before touching the disk and
 * mostly reword system errors for the user.
 */
#include "ops/run_file_op.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <type_traits>

#include "data/utf8.h"
#include "ops/app_trash.h"
#include "ops/copy_tree.h"
#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "ops/path_record.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/rename_no_replace.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// Cannot occur inside a written path, because path_to_record_text escapes every byte below 0x20,
// so the first one in a line ends the first path.
constexpr char kUnitSeparator = '\x1f';

// Paths in result lines keep every byte, so undo finds the very names again.
std::string done_line(const std::string& from, const std::string& to) {
    return path_to_record_text(from) + kUnitSeparator + path_to_record_text(to);
}

// The leading "!" tells a failed item from a done one; the error text is added as it is, without
// escaping.
std::string failed_line(const std::string& path, const std::string& error_text) {
    return "!" + path_to_record_text(path) + kUnitSeparator + error_text;
}

// Replaces only the message; the numeric code is kept for callers that look at it.
Error as_text(const Error& error, std::string_view target) {
    return Error{op_error_text(error, target), error.code};
}

// Item i of n in order: a cancel check before, the line it gives (if any), progress after.
template <typename ItemFn>
FileOpOutcome run_list(size_t n, const std::atomic<bool>& cancel, const OpProgressFn& progress,
                       ItemFn item) {
    std::string text;
    // Moves the gathered text out, so it may run only once, as the return value.
    const auto finish = [&](bool cancelled) { return FileOpOutcome{std::move(text), cancelled}; };
    for (size_t i = 0; i < n; ++i) {
        // Lines of the items already handled are still returned on a cancel, so the caller can
        // tell what was done.
        if (cancel.load()) return finish(true);
        if (const std::optional<std::string> line = item(i)) {
            // The break goes between lines only, so items that give no line leave no blank one
            // behind.
            if (!text.empty()) text.push_back('\n');
            text.append(*line);
        }
        if (progress) progress(i + 1, n);
    }
    return finish(false);
}

// Checks run before anything is changed: first the source's bytes, then the target, then the case
// where both are the same path.
Status rename_item(const std::string& from, const std::string& to) {
    if (Status bytes = check_path_bytes(from); !bytes) return bytes;
    if (Status name = check_target_path(to); !name) return name;
    // Paths are compared by key, not by their raw text. A missing source does not count as done:
    // it goes on to the rename, which gives the result.
    if (PathRules::key(from) == PathRules::key(to) && path_exists_no_follow(from)) {
        return {};  // already has that name: nothing to do, nothing replaced
    }
    if (Status renamed = rename_no_replace(from, to); !renamed) {
        return as_text(renamed.error(), to);
    }
    return {};
}

// Has no shortcut for an unchanged path as rename_item does; that case is left to
// move_path_no_replace.
Status move_item(const std::string& from, const std::string& to) {
    if (Status bytes = check_path_bytes(from); !bytes) return bytes;
    if (Status name = check_target_path(to); !name) return name;
    if (CopyResult moved = move_path_no_replace(from, to); !moved.ok()) {
        return as_text(moved.error(), to);
    }
    return {};
}

Status delete_item(const std::string& path) {
    if (Status bytes = check_path_bytes(path); !bytes) return bytes;
    if (Status removed = remove_path_no_follow(path); !removed) {
        return as_text(removed.error(), path);
    }
    return {};
}

Status create_file(const std::string& path) {
    if (Status name = check_target_path(path); !name) return name;
    // O_EXCL makes the test for an existing item and the creation one step, so a file that appears
    // in between is not opened or emptied. The mode 0666 is narrowed by the process's umask.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return as_text(os_error(errno, "create", path), path);
    // Closed by hand because a destructor could not report a failure; release() gives up ownership
    // first, so the descriptor is not closed twice.
    if (::close(fd.release()) != 0) return as_text(os_error(errno, "close", path), path);
    return {};
}

Status create_dir_all(const std::string& path) {
    if (Status name = check_target_path(path); !name) return name;
    if (Status made = create_dirs(path); !made) return as_text(made.error(), path);
    return {};
}

// Checks only the target here, and passes on the error of copy_tree unchanged, without as_text.
Status copy_item(const std::string& from, const std::string& to) {
    if (Status name = check_target_path(to); !name) return name;
    return copy_tree(from, to);
}

// A single-path operation: its success text, or its error as the whole failure.
FileOpOutcome single(const Status& status, std::string success_text) {
    if (!status) return FileOpOutcome{status.error(), false};
    return FileOpOutcome{std::move(success_text), false};
}

}  // namespace

FileOpOutcome run_file_op(const FileOp& op, const std::atomic<bool>& cancel,
                          const OpProgressFn& progress) {
    using namespace file_ops;
    // The branches are chosen at compile time for each type the operation can hold.
    return std::visit(
        [&](const auto& v) -> FileOpOutcome {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, TrashMany>) {
                return run_list(v.paths.size(), cancel, progress, [&](size_t i) {
                    const std::string& path = v.paths[i];
                    const auto trashed = move_to_app_trash(path);
                    // The second path is where the item now lies in the trash, which an undo needs
                    // to bring it back.
                    return trashed ? done_line(path, *trashed)
                                   : failed_line(path, trashed.error().message);
                });
            } else if constexpr (std::is_same_v<T, DeleteMany>) {
                return run_list(v.paths.size(), cancel, progress,
                                [&](size_t i) -> std::optional<std::string> {
                                    const std::string& path = v.paths[i];
                                    const Status removed = delete_item(path);
                                    // A removed item gives no line, so the text lists failures
                                    // only and is empty when all went well.
                                    if (removed) return std::nullopt;
                                    return failed_line(path, removed.error().message);
                                });
            } else if constexpr (std::is_same_v<T, RenameMany>) {
                // Keys of all targets named so far in this list, so two items cannot claim the
                // same new name.
                std::set<std::string> earlier_targets;
                return run_list(v.pairs.size(), cancel, progress, [&](size_t i) {
                    const auto& [from, to] = v.pairs[i];
                    // The key is recorded before the rename is tried, so with a to x and b to x, b
                    // is refused even if a failed.
                    const bool fresh = earlier_targets.insert(PathRules::key(to)).second;
                    const Status renamed =
                        fresh ? rename_item(from, to) : Status(Error{target_exists_text(to)});
                    return renamed ? done_line(from, to)
                                   : failed_line(from, renamed.error().message);
                });
            } else if constexpr (std::is_same_v<T, MoveNoOverwrite>) {
                // The success text here is the target made valid UTF-8 for showing, so odd bytes
                // may differ from the real name. Rename and Move return a done line instead, which
                // keeps them exactly.
                return single(move_no_overwrite(v.from, v.to), to_valid_utf8(v.to));
            } else if constexpr (std::is_same_v<T, RemoveTree>) {
                return single(delete_item(v.path), to_valid_utf8(v.path));
            } else if constexpr (std::is_same_v<T, Rename>) {
                return single(rename_item(v.from, v.to), done_line(v.from, v.to));
            } else if constexpr (std::is_same_v<T, CreateDirAll>) {
                return single(create_dir_all(v.path), to_valid_utf8(v.path));
            } else if constexpr (std::is_same_v<T, CreateFile>) {
                return single(create_file(v.path), to_valid_utf8(v.path));
            } else if constexpr (std::is_same_v<T, Copy>) {
                return single(copy_item(v.from, v.to), to_valid_utf8(v.to));
            } else {
                // Stops the build when a new operation type is added without a branch of its own.
                static_assert(std::is_same_v<T, Move>);
                return single(move_item(v.from, v.to), done_line(v.from, v.to));
            }
        },
        op);
}

FileOpOutcome run_file_op_blocking(const FileOp& op) {
    // Stays false for the whole call, so a list runs to its end; the empty progress function is
    // skipped by run_list.
    const std::atomic<bool> never{false};
    return run_file_op(op, never, {});
}

}  // namespace tovimar
