/*
 * Keeps one note file per process with the folders it copies into, and cleans up from the notes of
 * processes that have ended. The pid ties the two halves together: it stands in the note's name
 * and in the temp names, so only the ended writer's leftovers match. A folder has to be noted
 * before a copy into it starts, or a kill leaves temp names that no note leads to.
 */
#include "ops/partial_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>
#include <mutex>
#include <set>

#include "data/data_paths.h"
#include "ops/path_record.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr std::string_view kNotePrefix = "copying-";

std::string note_path(pid_t pid) {
    return PathRules::join(data_runtime_dir(), std::string(kNotePrefix) + std::to_string(pid));
}

// The pid of a note "copying-<pid>" whose process has ended.
std::optional<pid_t> ended_writer(std::string_view name) {
    if (!name.starts_with(kNotePrefix)) return std::nullopt;
    name.remove_prefix(kNotePrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The digits must fill the rest of the name, so "copying-12x" is refused. Zero and negative
    // numbers are refused because kill takes them for process groups.
    if (error != std::errc{} || end != name.data() + name.size() || pid <= 0) return std::nullopt;
    // Signal 0 sends nothing and only tests the pid. Just ESRCH shows that the process is gone;
    // EPERM means it runs under another user, so its note stays.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) return std::nullopt;
    return pid;
}

void remove_temp_names(const std::string& folder, pid_t pid, std::vector<std::string>& removed) {
    // The closing dash keeps pid 12 from matching the temp names of pid 123.
    const std::string mark = std::string(kPartialCopyMark) + std::to_string(pid) + "-";
    std::vector<std::string> found;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
        if (!dir) return;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::string_view(entry->d_name).starts_with(mark))
                found.emplace_back(entry->d_name);
        }
    }
    // Removed after the folder has been read to its end, so that the listing does not change while
    // it is being read.
    for (const std::string& name : found) {
        const std::string path = PathRules::join(folder, name);
        if (remove_path_no_follow(path)) removed.push_back(path);
    }
}

}  // namespace

void note_copy_destination(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> noted;
    std::lock_guard lock(mutex);
    if (noted.contains(folder)) return;
    if (!create_dirs(data_runtime_dir())) return;
    const UniqueFd note(
        ::open(note_path(::getpid()).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!note.valid()) return;
    const std::string line = path_to_record_text(folder) + "\n";
    if (::write(note.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size())) return;
    // Remembered only after the whole line is written, so a failed note is tried again at the next
    // copy into this folder.
    noted.insert(folder);
}

std::vector<std::string> remove_partial_copies_of_ended_processes() {
    std::vector<std::string> removed;
    const std::string runtime = data_runtime_dir();
    std::vector<std::pair<std::string, pid_t>> notes;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(runtime.c_str()), ::closedir);
        if (!dir) return removed;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (const std::optional<pid_t> pid = ended_writer(entry->d_name)) {
                notes.emplace_back(PathRules::join(runtime, entry->d_name), *pid);
            }
        }
    }
    // A note is unlinked after its folders are done, so an interrupted run leaves it for the next
    // one.
    for (const auto& [note, pid] : notes) {
        const Result<std::string> text = read_whole_file(note, 16u << 20);
        std::string_view rest = text ? std::string_view(*text) : std::string_view();
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            if (const std::optional<std::string> folder =
                    path_from_record_text(rest.substr(0, end))) {
                remove_temp_names(*folder, pid, removed);
            }
            // A last line without a newline has been handled by now. npos + 1 wraps to 0, so going
            // on would read the same line for ever.
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        ::unlink(note.c_str());
    }
    return removed;
}

}  // namespace tovimar
