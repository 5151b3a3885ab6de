/*
 * Adds up file sizes below a folder with an explicit stack instead of recursion, so deep trees do
 * not use up the call stack. Each relative path taken from the stack is opened against the root's
 * descriptor, and the subfolders found in it are pushed for later. The cancel flag and the entry
 * cap end the walk early with the partial sum, and the caller gets no sign that it is partial.
 */
#include "platform/folder_bytes_walk.h"

#include <sys/stat.h>

#include <limits>
#include <vector>

#include "platform/dir_entries.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

void add_saturating(uint64_t& total, uint64_t size) {
    // Comparing with the room left avoids computing a sum that would wrap round to a small number.
    total = size > std::numeric_limits<uint64_t>::max() - total
                ? std::numeric_limits<uint64_t>::max()
                : total + size;
}

}  // namespace

uint64_t folder_bytes_walk(const std::string& root, const std::atomic<bool>& cancel,
                           uint64_t entry_cap) {
    UniqueFd root_fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat root_st {};
    if (!root_fd.valid() || ::fstat(root_fd.get(), &root_st) != 0) return 0;

    uint64_t total = 0;
    uint64_t entries = 0;
    bool stopped = false;
    std::vector<std::string> stack{""};  // paths relative to the root
    while (!stack.empty() && !stopped) {
        if (cancel.load(std::memory_order_relaxed)) break;
        // Moved out rather than referenced, because the callback pushes onto the same stack and
        // may reallocate it.
        const std::string folder = std::move(stack.back());
        stack.pop_back();
        UniqueFd dir(open_folder_below(root_fd.get(), folder));
        struct stat dir_st {};
        if (!dir.valid() || ::fstat(dir.get(), &dir_st) != 0) continue;
        if (dir_st.st_dev != root_st.st_dev) continue;  // a mount inside: not entered
        const std::string prefix = folder.empty() ? folder : folder + '/';
        read_dir_entries(dir.get(), [&](const char* name, unsigned char type) {
            ++entries;
            // The entry past the cap is not added. Returning false ends this folder's listing, and
            // the flag ends the outer loop.
            if (entries > entry_cap ||
                (entries % 1024 == 0 && cancel.load(std::memory_order_relaxed))) {
                stopped = true;
                return false;
            }
            if (type == DT_LNK) return true;
            // A known folder type saves a stat. Other types, including the unknown type some
            // filesystems report, go on to the stat below, which is why links and folders are
            // tested a second time there.
            if (type == DT_DIR) {
                stack.push_back(prefix + name);
                return true;
            }
            DirEntryStat entry;
            if (!stat_dir_entry(dir.get(), name, entry)) return true;
            if (entry.mode == S_IFLNK) return true;
            if (entry.mode == S_IFDIR) {
                stack.push_back(prefix + name);
            } else {
                add_saturating(total, entry.size);
            }
            return true;
        });
    }
    return total;
}

}  // namespace tovimar
