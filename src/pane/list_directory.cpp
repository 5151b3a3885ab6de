#include "pane/list_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <optional>

#include "data/text_format.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/split_work.h"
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
    LinkKind link = LinkKind::none;
};

// Where a symbolic link leads, read through it. A target that is missing or cannot be reached
// by its path (a loop, a file named as a folder) makes the link broken.
LinkKind link_kind(int dir_fd, const char* name) {
    struct stat target {};
    if (::fstatat(dir_fd, name, &target, 0) == 0) {
        return S_ISDIR(target.st_mode) ? LinkKind::to_folder : LinkKind::to_file;
    }
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? LinkKind::broken
                                                                 : LinkKind::to_file;
}

// statx where the kernel has it; fstatat (no creation time) where it does not.
bool stat_entry(int dir_fd, const char* name, EntryStat& out) {
    static std::atomic<bool> statx_missing{false};
    if (!statx_missing.load(std::memory_order_relaxed)) {
        struct statx sx;  // the kernel fills it whole
        const unsigned mask =
            STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_MTIME | STATX_BTIME;
        if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &sx) == 0) {
            out.mode = sx.stx_mode;
            if (S_ISLNK(out.mode)) out.link = link_kind(dir_fd, name);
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
    if (S_ISLNK(out.mode)) out.link = link_kind(dir_fd, name);
    out.uid = st.st_uid;
    out.size = static_cast<uint64_t>(st.st_size);
    out.modified = filetime_from(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
    return true;
}

bool is_folder(unsigned char d_type, mode_t mode) {
    if (d_type != DT_UNKNOWN) return d_type == DT_DIR;
    return S_ISDIR(mode);
}

// One entry as the folder gave it; its name and lower-case name live in NameBuffers. Kept small:
// a million-entry folder is read, stat'ed and sorted through these.
struct ReadEntry {
    uint64_t lower_prefix = 0;  // the lower-case name's first 8 bytes, big-endian, zero padded
    uint64_t raw_offset = 0;
    uint64_t lower_offset = 0;
    uint16_t raw_size = 0;  // a name has at most 255 bytes
    uint16_t lower_size = 0;
    unsigned char d_type = DT_UNKNOWN;
    bool valid_utf8 = true;
};

class NameBuffers {
public:
    void add(std::string_view raw, ReadEntry& entry) {
        entry.raw_offset = raw_.size();
        entry.raw_size = static_cast<uint16_t>(raw.size());
        raw_.append(raw);
        entry.valid_utf8 = is_valid_utf8(raw);
        entry.lower_offset = lower_.size();
        if (entry.valid_utf8 && is_ascii(raw)) {
            for (const char c : raw) lower_.push_back(c >= 'A' && c <= 'Z' ? char(c + 32) : c);
        } else {
            lower_.append(
                to_lower_unicode(entry.valid_utf8 ? std::string(raw) : to_valid_utf8(raw)));
        }
        entry.lower_size = static_cast<uint16_t>(lower_.size() - entry.lower_offset);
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

// Below these many entries one thread stats or makes the rows of a folder faster than several
// starting.
constexpr size_t kSplitStatEntries = 20'000;
constexpr size_t kSplitRowEntries = 50'000;

// Each entry's stat, in the folder's order; nullopt for one that could not be read (gone since
// the listing, say). A large folder is stat'ed on several threads: the lookups are the bulk of
// reading it.
std::vector<std::optional<EntryStat>> stat_entries(int dir_fd, const std::vector<ReadEntry>& read,
                                                   const NameBuffers& names) {
    std::vector<std::optional<EntryStat>> stats(read.size());
    run_split(
        read.size(),
        [&](size_t, size_t begin, size_t end) {
            std::string name;
            for (size_t i = begin; i < end; ++i) {
                name.assign(names.raw_of(read[i]));
                EntryStat stat;
                if (stat_entry(dir_fd, name.c_str(), stat)) stats[i] = stat;
            }
        },
        kSplitStatEntries);
    return stats;
}

// The indices of the entries that were read, lower-case names ascending as bytes, ties in the
// folder's order. Sorting (leading bytes, index) pairs keeps most comparisons inside one small
// array; only equal leading bytes look at the names (a name holds no NUL, so zero padding sorts a
// prefix first). A large folder sorts slices on several threads and merges them.
std::vector<uint32_t> name_order(const std::vector<ReadEntry>& read, const NameBuffers& names,
                                 const std::vector<std::optional<EntryStat>>& stats) {
    struct Key {
        uint64_t prefix;
        uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(read.size());
    for (uint32_t i = 0; i < read.size(); ++i) {
        if (stats[i]) keys.push_back({read[i].lower_prefix, i});
    }
    const auto before = [&](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = names.lower_of(read[a.index]).compare(names.lower_of(read[b.index]));
        return c != 0 ? c < 0 : a.index < b.index;
    };
    stable_sort_split(keys.begin(), keys.end(), before);
    std::vector<uint32_t> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    return order;
}

// The row of one entry that was read and stat'ed.
void fill_row(PaneEntry& row, const ReadEntry& entry, const EntryStat& stat,
              const NameBuffers& names, const std::shared_ptr<const std::string>& base) {
    const std::string_view raw = names.raw_of(entry);
    row.name = entry.valid_utf8 ? std::string(raw) : to_valid_utf8(raw);
    row.name_lower = names.lower_of(entry);
    if (entry.valid_utf8) {
        row.set_folder(base);
    } else {
        row.set_path(*base + std::string(raw));  // the shown name does not spell it
    }
    row.link = stat.link;
    row.is_dir = is_folder(entry.d_type, stat.mode) || stat.link == LinkKind::to_folder;
    row.size = row.is_dir ? 0 : stat.size;
    row.modified = stat.modified;
    row.created = stat.created;
    row.mode = static_cast<uint16_t>(stat.mode);
    row.uid = stat.uid;
    row.hidden = raw.starts_with('.');
}

// The rows in `order`. A large folder makes them in slices on several threads (each row holds
// its own name strings), then moves the slices into place.
std::vector<PaneEntry> make_rows(const std::vector<uint32_t>& order,
                                 const std::vector<ReadEntry>& read, const NameBuffers& names,
                                 const std::vector<std::optional<EntryStat>>& stats,
                                 const std::shared_ptr<const std::string>& base) {
    std::vector<std::vector<PaneEntry>> slices(split_slices(order.size(), kSplitRowEntries));
    run_split(
        order.size(),
        [&](size_t index, size_t begin, size_t end) {
            std::vector<PaneEntry>& slice = slices[index];
            slice.resize(end - begin);
            for (size_t p = begin; p < end; ++p) {
                fill_row(slice[p - begin], read[order[p]], *stats[order[p]], names, base);
            }
        },
        kSplitRowEntries);
    if (slices.size() == 1) return std::move(slices.front());
    std::vector<PaneEntry> rows;
    rows.reserve(order.size());
    for (std::vector<PaneEntry>& slice : slices) {
        std::move(slice.begin(), slice.end(), std::back_inserter(rows));
        slice = {};
    }
    return rows;
}

}  // namespace

Result<std::vector<PaneEntry>> read_local_folder(const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "open folder", folder);
    DIR* dir = ::fdopendir(fd.get());
    if (!dir) return os_error(errno, "open folder", folder);
    fd.release();  // the DIR owns it now
    const int dir_fd = ::dirfd(dir);

    // First every name into flat buffers, then every stat, so that a large folder costs no
    // allocation per entry until its rows are made, once and in their final order.
    std::vector<ReadEntry> read;
    NameBuffers names;
    while (const dirent* ent = ::readdir(dir)) {
        const std::string_view raw = ent->d_name;
        if (raw == "." || raw == "..") continue;
        ReadEntry& entry = read.emplace_back();
        entry.d_type = ent->d_type;
        names.add(raw, entry);
    }
    const std::vector<std::optional<EntryStat>> stats = stat_entries(dir_fd, read, names);
    ::closedir(dir);

    const std::vector<uint32_t> order = name_order(read, names, stats);
    const auto base = std::make_shared<const std::string>(PathRules::folder_location(folder));
    std::vector<PaneEntry> rows = make_rows(order, read, names, stats, base);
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
