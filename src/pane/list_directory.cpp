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

// One entry as the folder gave it; its name and lower-case name live in NameBuffers.
struct ReadEntry {
    EntryStat stat;
    size_t raw_offset = 0;
    uint32_t raw_size = 0;
    size_t lower_offset = 0;
    uint32_t lower_size = 0;
    uint64_t lower_prefix = 0;  // the lower-case name's first 8 bytes, big-endian, zero padded
    unsigned char d_type = DT_UNKNOWN;
    bool valid_utf8 = true;
};

class NameBuffers {
public:
    void add(std::string_view raw, ReadEntry& entry) {
        entry.raw_offset = raw_.size();
        entry.raw_size = static_cast<uint32_t>(raw.size());
        raw_.append(raw);
        entry.valid_utf8 = is_valid_utf8(raw);
        entry.lower_offset = lower_.size();
        if (entry.valid_utf8 && is_ascii(raw)) {
            for (const char c : raw) lower_.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
        } else {
            lower_.append(to_lower_unicode(entry.valid_utf8 ? std::string(raw)
                                                            : to_valid_utf8(raw)));
        }
        entry.lower_size = static_cast<uint32_t>(lower_.size() - entry.lower_offset);
        uint64_t prefix = 0;
        const std::string_view lower = lower_of(entry);
        for (size_t i = 0; i < 8; ++i) {
            prefix = (prefix << 8) | (i < lower.size() ? static_cast<unsigned char>(lower[i]) : 0);
        }
        entry.lower_prefix = prefix;
    }
    std::string_view raw_of(const ReadEntry& entry) const {
        return std::string_view(raw_).substr(entry.raw_offset, entry.raw_size);
    }
    std::string_view lower_of(const ReadEntry& entry) const {
        return std::string_view(lower_).substr(entry.lower_offset, entry.lower_size);
    }

private:
    static bool is_ascii(std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    }
    std::string raw_;
    std::string lower_;
};

// Lower-case names ascending as bytes, ties in the folder's order. The leading bytes decide
// most comparisons without touching the names (a name holds no NUL, so zero padding sorts a
// prefix first).
std::vector<uint32_t> name_order(const std::vector<ReadEntry>& read, const NameBuffers& names) {
    std::vector<uint32_t> order(read.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const ReadEntry& x = read[a];
        const ReadEntry& y = read[b];
        if (x.lower_prefix != y.lower_prefix) return x.lower_prefix < y.lower_prefix;
        const int c = names.lower_of(x).compare(names.lower_of(y));
        return c != 0 ? c < 0 : a < b;
    });
    return order;
}

}  // namespace

Result<std::vector<PaneEntry>> read_local_folder(const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "open folder", folder);
    DIR* dir = ::fdopendir(fd.get());
    if (!dir) return os_error(errno, "open folder", folder);
    fd.release();  // the DIR owns it now
    const int dir_fd = ::dirfd(dir);

    // First every name and stat into flat buffers, so that a large folder costs no allocation
    // per entry until its rows are made, once and in their final order.
    std::vector<ReadEntry> read;
    NameBuffers names;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string_view raw = ent->d_name;
        if (raw == "." || raw == "..") continue;
        ReadEntry entry;
        if (!stat_entry(dir_fd, ent->d_name, entry.stat)) continue;
        entry.d_type = ent->d_type;
        names.add(raw, entry);
        read.push_back(entry);
    }
    ::closedir(dir);

    const std::vector<uint32_t> order = name_order(read, names);
    const auto base = std::make_shared<const std::string>(PathRules::folder_location(folder));
    std::vector<PaneEntry> rows;
    rows.reserve(read.size());
    for (const uint32_t i : order) {
        const ReadEntry& entry = read[i];
        const std::string_view raw = names.raw_of(entry);
        PaneEntry& row = rows.emplace_back();
        row.name = entry.valid_utf8 ? std::string(raw) : to_valid_utf8(raw);
        row.name_lower = names.lower_of(entry);
        if (entry.valid_utf8) {
            row.set_folder(base);
        } else {
            row.set_path(*base + std::string(raw));  // the shown name does not spell it
        }
        row.is_dir = is_folder(entry.d_type, entry.stat.mode);
        row.size = row.is_dir ? 0 : entry.stat.size;
        row.modified = entry.stat.modified;
        row.created = entry.stat.created;
        row.mode = static_cast<uint16_t>(entry.stat.mode);
        row.uid = entry.stat.uid;
        row.hidden = raw.starts_with('.');
    }
    return rows;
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
