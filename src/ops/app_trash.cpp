/*
 * Moves items into and out of the program's trash folder and clears up after processes that died
 * midway. Trashing claims a fresh item folder, writes the record of the original path, and only
 * then moves the item in, so an item never arrives without a record. Restoring moves the item out
 * first and then drops its folder. The cleanup relies on the pid at the start of each folder name
 * and on the temp name of unfinished copies to tell leftovers from whole items.
 */
#include "ops/app_trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>

#include "data/clock.h"
#include "data/data_paths.h"
#include "data/utf8.h"
#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "ops/path_record.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr int kMaxFolderTries = 10000;

// Gives an empty string when the path cannot be resolved, which callers must check. realpath
// allocates the buffer here, hence the free.
std::string real_path(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// `path` with its folders resolved but its own final name kept, so a link stays the link.
std::string resolved_keeping_name(const std::string& path) {
    const std::string name = PathRules::last_component(path);
    // Such a path has no final name of its own to keep, so it is resolved whole. Otherwise, if
    // "/a" links to "/b", the path "/a/link" becomes "/b/link" even when "link" is itself a link.
    if (name.empty() || name == "." || name == "..") return real_path(path);
    const std::string folder = real_path(PathRules::parent(path).value_or("."));
    return folder.empty() ? std::string() : PathRules::join(folder, name);
}

Error as_text(const Error& error, std::string_view target) {
    return Error{op_error_text(error, target), error.code};
}

// A new, empty item folder in `trash`.
Result<std::string> make_item_folder(const std::string& trash) {
    // Process 4242 at 1700000000000 ms gets "4242-1700000000000"; if that is taken,
    // "4242-1700000000000-1" is tried next.
    const std::string base = std::to_string(::getpid()) + "-" + std::to_string(unix_millis_now());
    for (int n = 0; n < kMaxFolderTries; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        const std::string folder = PathRules::join(trash, name);
        // mkdir tests and claims the name in one step, so two callers cannot get the same folder.
        // Only a taken name leads to another try.
        if (::mkdir(folder.c_str(), 0777) == 0) return folder;
        if (errno != EEXIST) return as_text(os_error(errno, "create folder", folder), folder);
    }
    return as_text(os_error(EEXIST, "create folder", trash), trash);
}


Status write_record(const std::string& folder, const std::string& original) {
    const std::string record = PathRules::join(folder, kAppTrashRecordName);
    // The file must be new: O_EXCL makes the open fail if anything, even a link, already has the
    // name.
    UniqueFd fd(::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return as_text(os_error(errno, "create", record), record);
    const std::string text = path_to_record_text(original) + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return as_text(os_error(errno, "write", record), record);
        // A write may take only part of the text, so the loop goes on with the rest.
        rest.remove_prefix(static_cast<size_t>(n));
    }
    // Closed by hand because some file systems report a failed write only at close. Releasing
    // first keeps the destructor from closing the descriptor again.
    if (::close(fd.release()) != 0) return as_text(os_error(errno, "close", record), record);
    return {};
}

// The pid in a name "<pid>-…" when that process is gone; none while it runs or for other names.
std::optional<pid_t> gone_writer(std::string_view name) {
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The number must be positive and followed by a dash: "4242-17" gives 4242, while "4242" and
    // "notes-1" give none.
    if (error != std::errc{} || end == name.data() + name.size() || *end != '-' || pid <= 0) {
        return std::nullopt;
    }
    // Signal 0 sends nothing and only checks that the process exists. Any error but ESRCH, such as
    // missing permission, counts as still running.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) return std::nullopt;
    return pid;
}

// An item folder holds its record and exactly one item; a copy's temp name is no item.
bool holds_whole_item(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return true;  // cannot tell: leave it
    bool item = false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == ".." || name == kAppTrashRecordName) continue;
        // A temp name settles it at once, whatever else the folder holds.
        if (name.starts_with(kPartialCopyMark)) return false;
        item = true;
    }
    return item;
}

}  // namespace

Result<std::string> read_app_trash_record(const std::string& item_folder) {
    const std::string record = PathRules::join(item_folder, kAppTrashRecordName);
    Result<std::string> text = read_whole_file(record, 64 * 1024);
    if (!text) return text.error();
    std::string_view line = *text;
    // Takes off one newline, the one write_record adds.
    if (line.ends_with('\n')) line.remove_suffix(1);
    std::optional<std::string> path = path_from_record_text(line);
    if (!path) return Error{"not a trash record: " + record, EINVAL};
    // A restore writes wherever the record points: only a plain absolute path is honoured.
    const bool climbs = std::ranges::any_of(PathRules::components(*path),
                                            [](std::string_view part) { return part == ".."; });
    if (!path->starts_with('/') || climbs) {
        return Error{"trash record has no valid original path: " + to_valid_utf8(line), EINVAL};
    }
    return std::move(*path);
}

std::vector<std::string> remove_incomplete_trash_items() {
    std::vector<std::string> removed;
    const std::string trash = data_trash_dir();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(trash.c_str()), ::closedir);
    if (!dir) return removed;
    // Names are collected first so that nothing is removed from the directory while readdir walks
    // it.
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (gone_writer(entry->d_name)) candidates.emplace_back(entry->d_name);
    }
    for (const std::string& name : candidates) {
        const std::string folder = PathRules::join(trash, name);
        if (holds_whole_item(folder)) continue;
        if (remove_path_no_follow(folder)) removed.push_back(folder);
    }
    return removed;
}

std::string app_trash_item_name(std::string_view path) {
    const std::string name = PathRules::last_component(path);
    return name.empty() || name == "." || name == ".." ? std::string("item") : name;
}

Result<std::string> move_to_app_trash(const std::string& path) {
    if (Status bytes = check_path_bytes(path); !bytes) return bytes.error();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Error{path_missing_text(), errno};
        return as_text(os_error(errno, "stat", path), path);
    }
    const std::string trash = data_trash_dir();
    // The trash has to exist before the check below, since realpath fails on a missing folder.
    if (Status made = create_dirs(trash); !made) return as_text(made.error(), trash);
    const std::string source = resolved_keeping_name(path);
    // Refuses the trash folder itself and any folder above it: with the trash at "/d/Data/trash",
    // neither that path nor "/d" can be trashed.
    if (source.empty() || PathRules::is_within(real_path(trash), source)) {
        return Error{trash_into_itself_text(), EINVAL};
    }

    const auto folder = make_item_folder(trash);
    if (!folder) return folder.error();
    if (Status recorded = write_record(*folder, path); !recorded) {
        // Nothing has been moved yet, so the folder can go without touching the item.
        static_cast<void>(remove_path_no_follow(*folder));
        return recorded.error();
    }
    const std::string target = PathRules::join(*folder, app_trash_item_name(path));
    if (CopyResult moved = move_path_no_replace(path, target); !moved.ok()) {
        // A whole copy whose source could not be removed entirely stays: it is the only full one.
        if (!path_exists_no_follow(target)) static_cast<void>(remove_path_no_follow(*folder));
        return as_text(moved.error(), target);
    }
    return target;
}

Status move_no_overwrite(const std::string& from, const std::string& to) {
    if (Status bytes = check_path_bytes(from); !bytes) return bytes;
    if (Status bytes = check_path_bytes(to); !bytes) return bytes;
    if (const auto parent = PathRules::parent(to)) {
        if (Status made = create_dirs(*parent); !made) return as_text(made.error(), *parent);
    }
    // Gives a clear text for the usual case; a target that appears after this check is left to the
    // no-replace move.
    if (path_exists_no_follow(to)) return Error{target_exists_text(to), EEXIST};
    if (CopyResult moved = move_path_no_replace(from, to); !moved.ok()) {
        return as_text(moved.error(), to);
    }
    const auto item_folder = PathRules::parent(from);
    if (item_folder) {
        // For "trash/4242-17/a.txt" the grandparent is the trash, so "4242-17" is removed. For
        // "trash/4242-17/dir/x" it is "4242-17", so the folder and the rest of its contents stay.
        const auto trash_of_item = PathRules::parent(*item_folder);
        const std::string trash = real_path(data_trash_dir());
        // Both sides are resolved so that links in either path do not matter; the empty check
        // keeps two failed lookups from counting as equal.
        if (trash_of_item && !trash.empty() && real_path(*trash_of_item) == trash) {
            static_cast<void>(remove_path_no_follow(*item_folder));  // the item is back already
        }
    }
    return {};
}

}  // namespace tovimar
