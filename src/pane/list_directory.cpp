#include "pane/list_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <numeric>

#include "data/text_format.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

std::optional<uint64_t> filetime_from(int64_t seconds, uint32_t nanoseconds) {
    const int64_t ticks = seconds * 10'000'000 + nanoseconds / 100;
    const int64_t epoch = static_cast<int64_t>(kUnixEpochFiletime);
    if (ticks < -epoch) return uint64_t{0};
    return static_cast<uint64_t>(ticks + epoch);
}

struct EntryStat {
    mode_t mode = 0;
    uid_t uid = 0;
    uint64_t size = 0;
    std::optional<uint64_t> modified;
    std::optional<uint64_t> created;
};

// statx where the kernel has it; fstatat (no creation time) where it does not.
bool stat_entry(int dir_fd, const char* name, EntryStat& out) {
    static std::atomic<bool> statx_missing{false};
    if (!statx_missing.load(std::memory_order_relaxed)) {
        struct statx sx {};
        const unsigned mask =
            STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_MTIME | STATX_BTIME;
        if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &sx) == 0) {
            out.mode = sx.stx_mode;
            out.uid = sx.stx_uid;
            out.size = sx.stx_size;
            out.modified = filetime_from(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
            if (sx.stx_mask & STATX_BTIME) {
                out.created = filetime_from(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
            }
            return true;
        }
        if (errno != ENOSYS) return false;
        statx_missing.store(true, std::memory_order_relaxed);
    }
    struct stat st {};
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    out.mode = st.st_mode;
    out.uid = st.st_uid;
    out.size = static_cast<uint64_t>(st.st_size);
    out.modified = filetime_from(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
    return true;
}

bool is_folder(unsigned char d_type, mode_t mode) {
    if (d_type != DT_UNKNOWN) return d_type == DT_DIR;
    return S_ISDIR(mode);
}

}  // namespace

Result<std::vector<PaneEntry>> read_local_folder(const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "open folder", folder);
    DIR* dir = ::fdopendir(fd.get());
    if (!dir) return os_error(errno, "open folder", folder);
    fd.release();  // the DIR owns it now
    const int dir_fd = ::dirfd(dir);
    const std::string base = PathRules::folder_location(folder);

    std::vector<PaneEntry> entries;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string_view raw = ent->d_name;
        if (raw == "." || raw == "..") continue;
        EntryStat st;
        if (!stat_entry(dir_fd, ent->d_name, st)) continue;
        PaneEntry entry;
        entry.name = is_valid_utf8(raw) ? std::string(raw) : to_valid_utf8(raw);
        entry.name_lower = to_lower_unicode(entry.name);
        entry.path.reserve(base.size() + raw.size());
        entry.path.append(base).append(raw);
        entry.is_dir = is_folder(ent->d_type, st.mode);
        entry.size = entry.is_dir ? 0 : st.size;
        entry.modified = st.modified;
        entry.created = st.created;
        entry.mode = st.mode;
        entry.uid = st.uid;
        entry.hidden = raw.starts_with('.');
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);

    std::vector<uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return entries[a].name_lower < entries[b].name_lower;
    });
    std::vector<PaneEntry> sorted;
    sorted.reserve(entries.size());
    for (uint32_t i : order) sorted.push_back(std::move(entries[i]));
    return sorted;
}

void apply_listing_rules(std::vector<PaneEntry>& rows, bool show_hidden, bool folders_first) {
    if (!show_hidden) {
        std::erase_if(rows, [](const PaneEntry& row) { return row.hidden; });
    }
    if (folders_first) {
        std::stable_partition(rows.begin(), rows.end(),
                              [](const PaneEntry& row) { return row.is_dir; });
    }
}

std::vector<PaneEntry> list_directory(const std::string& folder, bool show_hidden,
                                      bool folders_first) {
    Result<std::vector<PaneEntry>> read = read_local_folder(folder);
    if (!read) return {};
    std::vector<PaneEntry> rows = std::move(read).value();
    apply_listing_rules(rows, show_hidden, folders_first);
    return rows;
}

}  // namespace tovimar
