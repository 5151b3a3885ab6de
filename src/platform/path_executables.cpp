/*
 * Collects program names from the folders of a search path and keeps those of PATH for the life of
 * the process. `list_path_executables` fills `g_names` under `call_once` and then sets `g_ready`;
 * the prewarm worker takes the same route, and `path_executables_if_ready` checks the flag so that
 * it never waits for the folders to be read.
 */
#include "platform/path_executables.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/split_text.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

void add_folder_programs(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dir_fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Some file systems report no type, so DT_UNKNOWN goes on to the stat below.
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
            continue;
        }
        struct stat info {};
        // Flag 0 follows links: a link to a program counts, a dangling one fails and is skipped.
        if (::fstatat(dir_fd, entry->d_name, &info, 0) != 0) continue;
        if (!S_ISREG(info.st_mode) || !(info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
}

std::once_flag g_listed;
std::vector<std::string> g_names;
std::atomic<bool> g_ready{false};

}  // namespace

std::vector<std::string> list_path_executables_in(std::string_view path_list) {
    std::vector<std::string> names;
    for (const std::string_view folder : split_nonempty(path_list, ':')) {
        add_folder_programs(std::string(folder), names);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

const std::vector<std::string>& list_path_executables() {
    std::call_once(g_listed, [] {
        const char* path = std::getenv("PATH");
        g_names = list_path_executables_in(path ? path : "");
        // Set last: a reader that sees true may read `g_names` without a lock, as no code here
        // changes it afterwards.
        g_ready.store(true);
    });
    return g_names;
}

void prewarm_path_executables() {
    if (g_ready.load()) return;
    spawn_named_thread("path-programs", [] { (void)list_path_executables(); }).detach();
}

std::vector<std::string> path_executables_if_ready() {
    if (!g_ready.load()) return {};
    return g_names;
}

}  // namespace tovimar
