/*
 * Walks a folder once and keeps running counts, the largest and newest file so far and the first
 * few names, so no list of entries is built up.
 */
#include "preview/folder_contents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace tovimar {

FolderContents read_folder_contents(const std::string& folder) {
    FolderContents contents;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return contents;
    int64_t newest_ns = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (contents.first_names.size() < kContentsNamesKept) contents.first_names.push_back(name);
        struct stat st {};
        // The lookup is relative to the open folder and does not follow links, so a link to a
        // folder has its own size and time. An entry that cannot be examined still counts as a
        // file but cannot become largest or newest.
        const bool known = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (known && S_ISDIR(st.st_mode)) {
            ++contents.folders;
            continue;
        }
        ++contents.files;
        if (!known) continue;
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        // Testing the optional lets a first file of 0 bytes win.
        if (!contents.largest_name || size > contents.largest_size) {
            contents.largest_name = name;
            contents.largest_size = size;
        }
        const int64_t written = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
        if (!contents.newest_name || written > newest_ns) {
            contents.newest_name = name;
            newest_ns = written;
        }
    }
    return contents;
}

}  // namespace tovimar
