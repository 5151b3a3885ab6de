/*
 * Finds the user's trash folders and lists, restores, deletes or empties what they hold. Each
 * trashed item is a pair, the item in "files/" and a record in "info/" that says where it came
 * from and when; folders may also have a cached size in "directorysizes". Listing starts from the
 * records, while restoring and deleting start from the item's path and locate its trash folder
 * first. Both of these handle the item before its record, so a failure midway doesn't leave an
 * item that has lost its origin. No state is kept between calls: everything is read from disk
 * again.
 */
#include "platform/xdg_trash.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/copy_engine.h"
#include "platform/folder_bytes_walk.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr size_t kInfoFileLimit = 64 * 1024;
// 16 << 20 bytes is 16 MiB, against 64 KiB for a single info file: the size list is shared by a
// whole trash folder and grows by a line per entry.
constexpr size_t kSizesFileLimit = 16u << 20;

std::string files_dir(const XdgTrashFolder& folder) { return PathRules::join(folder.path, "files"); }
std::string info_dir(const XdgTrashFolder& folder) { return PathRules::join(folder.path, "info"); }
std::string info_path(const XdgTrashFolder& folder, const std::string& name) {
    return PathRules::join(info_dir(folder), name + std::string(kInfoSuffix));
}
std::string sizes_path(const XdgTrashFolder& folder) {
    return PathRules::join(folder.path, "directorysizes");
}

// A real folder (not a link) that `uid` owns.
bool owned_real_folder(const std::string& path, uid_t uid, struct stat& st) {
    // lstat looks at a link itself, so a link to a folder fails S_ISDIR. On success `st` describes
    // this folder, which the caller uses as its identity.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

// Collects the names before returning, so callers can remove entries without disturbing an open
// directory stream. A folder that can't be opened counts as empty.
std::vector<std::string> entry_names(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" without two hex digits stays. None when a NUL would appear.
std::optional<std::string> percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the "%": "%41" becomes "A", while "%4" at the end is copied
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
            hex_digit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
        // Checked after each byte, so both a raw NUL and "%00" are refused; the path would
        // otherwise be cut short once passed to a C call.
        if (out.back() == '\0') return std::nullopt;
    }
    return out;
}

// Takes the next line (without its line end) off the front of `rest`.
std::string_view next_line(std::string_view& rest) {
    // Without a newline `end` is npos: substr then takes all that is left and `rest` becomes
    // empty, which ends the callers' loops.
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// "YYYY-MM-DDThh:mm:ss", perhaps followed by more (a zone, fractions).
bool is_deletion_date(std::string_view text) {
    // "d" stands for a digit and any other character for itself. Only the shape is tested, not the
    // calendar, but that guarantees the 19 characters display_date cuts from.
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

// Filled only by parse_trash_info, so whoever holds one can rely on the checks made there.
struct TrashInfo {
    std::string original;  // absolute, resolved
    std::string date;      // "YYYY-MM-DDThh:mm:ss…"
};

// The "Path=" and "DeletionDate=" of the "[Trash Info]" group, checked.
std::optional<TrashInfo> parse_trash_info(std::string_view text, const XdgTrashFolder& folder) {
    std::optional<std::string> path;
    std::optional<std::string> date;
    bool in_group = false;
    bool seen_group = false;
    while (!text.empty()) {
        const std::string_view line = trimmed(next_line(text));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            in_group = line == "[Trash Info]";
            // A second [Trash Info] group makes the file ambiguous and rejects it whole, whereas
            // other groups after the first are merely skipped.
            if (in_group && seen_group) return std::nullopt;
            seen_group = seen_group || in_group;
            continue;
        }
        if (!seen_group) return std::nullopt;  // the group comes first
        if (!in_group) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        // The first Path wins and later ones are ignored; the same goes for DeletionDate. One that
        // doesn't decode rejects the file.
        if (key == "Path" && !path) {
            path = percent_decoded(value);
            if (!path) return std::nullopt;
        } else if (key == "DeletionDate" && !date) {
            date = std::string(value);
        }
    }
    if (!path || path->empty() || !date || !is_deletion_date(*date)) return std::nullopt;
    // Done on the decoded path, so "%2E%2E" is caught like "..", and before the join, where a ".."
    // could climb out of the top folder.
    for (const std::string& part : PathRules::components(*path)) {
        if (part == "..") return std::nullopt;
    }
    std::string original = PathRules::key(PathRules::join(folder.topdir, *path));
    // A record on a drive may only name a place on that drive. The home trash is exempt, since it
    // also takes items from elsewhere.
    if (!folder.home && !PathRules::is_within(original, folder.topdir)) return std::nullopt;
    const std::string name = PathRules::last_component(original);
    // The original must name something below the top folder; the top folder itself can't be a
    // restore target.
    if (name.empty() || name == "." || original == PathRules::key(folder.topdir)) {
        return std::nullopt;
    }
    return TrashInfo{std::move(original), std::move(*date)};
}

std::optional<TrashInfo> read_trash_info(const XdgTrashFolder& folder, const std::string& name) {
    const Result<std::string> text = read_whole_file(info_path(folder, name), kInfoFileLimit);
    if (!text) return std::nullopt;
    return parse_trash_info(*text, folder);
}

// A cached folder size. `mtime` is that of the item's info file when the size was noted, and
// item_size uses it to tell whether the line still applies.
struct SizeLine {
    uint64_t size = 0;
    int64_t mtime = 0;
};

// A "directorysizes" line: "SIZE MTIME PERCENT-ENCODED-NAME".
struct SizeFields {
    std::string_view size, mtime, name;
};

// Splits at the first two spaces: "4096 1700000000 My%20Dir" gives 4096, 1700000000 and
// "My%20Dir". Anything after the second space belongs to the name.
std::optional<SizeFields> split_size_line(std::string_view line) {
    const size_t first = line.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    return SizeFields{line.substr(0, first), line.substr(first + 1, second - first - 1),
                      line.substr(second + 1)};
}

template <typename T>
bool read_number(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "12x", an empty field and a value too large for T
    // all fail.
    return error == std::errc{} && end == text.data() + text.size();
}

// The cache is optional: an unreadable file gives an empty map and a malformed line is skipped,
// which only costs item_size a walk. For a repeated name the first line counts.
std::unordered_map<std::string, SizeLine> read_directory_sizes(const XdgTrashFolder& folder) {
    std::unordered_map<std::string, SizeLine> sizes;
    const Result<std::string> text = read_whole_file(sizes_path(folder), kSizesFileLimit);
    if (!text) return sizes;
    for (std::string_view rest = *text; !rest.empty();) {
        const std::optional<SizeFields> fields = split_size_line(next_line(rest));
        SizeLine entry;
        if (!fields || !read_number(fields->size, entry.size) ||
            !read_number(fields->mtime, entry.mtime)) {
            continue;
        }
        if (std::optional<std::string> name = percent_decoded(fields->name)) {
            sizes.emplace(std::move(*name), entry);
        }
    }
    return sizes;
}

// Rewrites "directorysizes" without the line of `name`; nothing when it has none.
Status drop_directory_size(const XdgTrashFolder& folder, const std::string& name) {
    const std::string path = sizes_path(folder);
    const Result<std::string> text = read_whole_file(path, kSizesFileLimit);
    if (!text) return {};
    std::string kept;
    bool dropped = false;
    for (std::string_view rest = *text; !rest.empty();) {
        const std::string_view line = next_line(rest);
        const std::optional<SizeFields> fields = split_size_line(line);
        // Names are compared decoded, since the same name can be encoded in several ways. Lines
        // that don't parse are kept as they are.
        if (fields && percent_decoded(fields->name) == name) {
            dropped = true;
        } else if (!line.empty()) {
            kept.append(line);
            kept.push_back('\n');
        }
    }
    return dropped ? atomic_write(path, kept) : Status{};
}

// "2024-03-05T14:07:09" becomes "2024-03-05 14:07". Needs a date that passed is_deletion_date, as
// substr throws when its start lies past the end.
std::string display_date(std::string_view date) {
    return std::string(date.substr(0, 10)) + " " + std::string(date.substr(11, 5));
}

// Anything but a folder reports its own lstat size. A folder uses its cached size only if the info
// file's mtime still equals the one in the line, otherwise its tree is walked, which can be slow
// for large folders.
uint64_t item_size(const std::string& item, const struct stat& st, const XdgTrashFolder& folder,
                   const std::string& name,
                   const std::unordered_map<std::string, SizeLine>& sizes) {
    if (!S_ISDIR(st.st_mode)) return static_cast<uint64_t>(st.st_size);
    struct stat info {};
    const auto line = sizes.find(name);
    if (line != sizes.end() && ::stat(info_path(folder, name).c_str(), &info) == 0 &&
        info.st_mtime == line->second.mtime) {
        return line->second.size;
    }
    static const std::atomic<bool> never{false};
    return folder_bytes_walk(item, never);
}

// `folder` points into the vector given to locate, which must outlive this.
struct Located {
    const XdgTrashFolder* folder = nullptr;
    std::string name;
};

// The trash folder whose "files/" holds `bin_path` directly.
std::optional<Located> locate(const std::string& bin_path,
                              const std::vector<XdgTrashFolder>& folders) {
    const std::string name = PathRules::last_component(bin_path);
    const std::optional<std::string> parent = PathRules::parent(bin_path);
    if (name.empty() || name == "." || name == ".." || !parent) return std::nullopt;
    for (const XdgTrashFolder& folder : folders) {
        // Only direct children match: for "files/a/b" the parent is "files/a", so a file inside a
        // trashed folder isn't an item of its own.
        if (PathRules::key(files_dir(folder)) == *parent) return Located{&folder, name};
    }
    return std::nullopt;
}

Error not_in_trash(const std::string& bin_path) { return Error{bin_path, kNotInTrash}; }

std::string real_path(const std::string& path) {
    // realpath allocates the result with malloc when given no buffer, hence the free. An empty
    // string means the path doesn't resolve.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// The nearest existing folder at or above `folder` resolves (links followed) inside `topdir`, so
// a link on a drive cannot lead its restore elsewhere.
bool stays_below(std::string folder, const std::string& topdir) {
    // If the top folder itself doesn't resolve, the loop is skipped and the answer is no.
    const std::string top = real_path(topdir);
    while (!top.empty()) {
        // The first ancestor that resolves decides. With "/mnt/usb/a" linking to "/home", a
        // restore to "/mnt/usb/a/b" is refused even though "b" doesn't exist yet.
        if (const std::string real = real_path(folder); !real.empty()) {
            return PathRules::is_within(real, top);
        }
        const std::optional<std::string> up = PathRules::parent(folder);
        if (!up) return false;
        folder = *up;
    }
    return false;
}

// The item's info file and "directorysizes" line, once the item itself is gone.
Status forget_item(const XdgTrashFolder& folder, const std::string& name) {
    const std::string info = info_path(folder, name);
    // An info file that is already gone is fine; any other failure returns before the size line is
    // touched.
    if (::unlink(info.c_str()) != 0 && errno != ENOENT) return os_error(errno, "remove", info);
    return drop_directory_size(folder, name);
}

}  // namespace

std::vector<XdgTrashFolder> xdg_trash_folders(const MountSources& sources) {
    std::vector<XdgTrashFolder> folders;
    std::vector<std::pair<dev_t, ino_t>> seen;
    const auto add = [&](std::string path, std::string topdir, bool home, const struct stat& st) {
        // Device and inode identify a folder however it is reached, so one that shows up under two
        // paths is listed once. The first one added wins, which favours the home trash.
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return;
        seen.push_back(id);
        folders.push_back(XdgTrashFolder{std::move(path), std::move(topdir), home});
    };
    const uid_t uid = ::getuid();
    if (const std::optional<std::string> data = xdg_data_home()) {
        const std::string trash = PathRules::join(*data, "Trash");
        struct stat st {};
        if (::stat(trash.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // The home trash takes the mount point of the drive it lies on as its top folder, or
            // "/" when no drive is found.
            const std::optional<DriveMount> drive = drive_holding_path(trash, sources);
            add(trash, drive ? drive->mount_point : "/", true, st);
        }
    }
    const std::string uid_text = std::to_string(uid);
    for (const DriveMount& drive : list_drive_mounts(sources)) {
        if (drive.remote) continue;
        const std::string shared = PathRules::join(drive.mount_point, ".Trash");
        struct stat st {};
        // A shared ".Trash" counts only as a real folder with the sticky bit, which keeps users
        // from removing or renaming each other's entries in it.
        if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
            const std::string own = PathRules::join(shared, uid_text);
            // `st` is overwritten here, so add records the user's own folder and not the shared
            // one. For uid 1000 the candidates are ".Trash/1000" and ".Trash-1000", and a drive
            // may contribute both.
            if (owned_real_folder(own, uid, st)) add(own, drive.mount_point, false, st);
        }
        const std::string single = PathRules::join(drive.mount_point, ".Trash-" + uid_text);
        if (owned_real_folder(single, uid, st)) add(single, drive.mount_point, false, st);
    }
    return folders;
}

std::vector<SystemRecycleItem> list_xdg_trash(const std::vector<XdgTrashFolder>& folders) {
    std::vector<std::pair<std::string, SystemRecycleItem>> dated;
    for (const XdgTrashFolder& folder : folders) {
        const std::unordered_map<std::string, SizeLine> sizes = read_directory_sizes(folder);
        for (const std::string& file : entry_names(info_dir(folder))) {
            // "a.txt.trashinfo" belongs to the item "a.txt"; a file named just ".trashinfo" would
            // leave no name.
            if (!file.ends_with(kInfoSuffix) || file.size() == kInfoSuffix.size()) continue;
            const std::string name = file.substr(0, file.size() - kInfoSuffix.size());
            if (name == "." || name == "..") continue;  // "files/." is the folder itself
            const std::string item = PathRules::join(files_dir(folder), name);
            struct stat st {};
            if (::lstat(item.c_str(), &st) != 0) continue;  // an info file without its item
            std::optional<TrashInfo> info = read_trash_info(folder, name);
            if (!info) continue;
            SystemRecycleItem row;
            row.bin_path = item;
            // The shown name comes from the record, since the name inside "files/" may differ from
            // the original; `bin_path` keeps the latter for undelete and delete.
            row.name = PathRules::last_component(info->original);
            row.original = PathRules::parent(info->original).value_or("/");
            row.deleted = display_date(info->date);
            row.size = std::to_string(item_size(item, st, folder, name, sizes));
            row.is_folder = S_ISDIR(st.st_mode);
            dated.emplace_back(std::move(info->date), std::move(row));
        }
    }
    // Newest first. Dates written year to second sort as text in time order, and equal ones keep
    // the order in which they were found.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SystemRecycleItem> items;
    items.reserve(dated.size());
    for (auto& entry : dated) items.push_back(std::move(entry.second));
    return items;
}

Status xdg_trash_undelete(const std::string& bin_path, const std::vector<XdgTrashFolder>& folders) {
    const std::optional<Located> at = locate(bin_path, folders);
    if (!at || !path_exists_no_follow(bin_path)) return not_in_trash(bin_path);
    const std::optional<TrashInfo> info = read_trash_info(*at->folder, at->name);
    // Without a valid record there is no destination, so the item is reported as not in the trash,
    // though xdg_trash_delete can still remove it.
    if (!info) return not_in_trash(bin_path);
    if (const std::optional<std::string> parent = PathRules::parent(info->original)) {
        // Must come before create_dirs, which could otherwise make folders through a link that
        // leaves the drive.
        if (!at->folder->home && !stays_below(*parent, at->folder->topdir)) {
            return Error{info->original, kRestoreLeavesDrive};
        }
        if (Status made = create_dirs(*parent); !made) return made;
    }
    if (path_exists_no_follow(info->original)) return Error{info->original, EEXIST};
    // The check above can be outdated by now, so the move itself also refuses to replace. Its
    // EEXIST is reported against the original path, the same as in the early check.
    if (CopyResult moved = move_path_no_replace(bin_path, info->original); !moved.ok()) {
        if (moved.error().code == EEXIST) return Error{info->original, EEXIST};
        return moved.error();
    }
    // The record goes only after the move succeeded, so a failed restore can be tried again. An
    // error from here on means the item is already back in its place.
    return forget_item(*at->folder, at->name);
}

Status xdg_trash_delete(const std::string& bin_path, const std::vector<XdgTrashFolder>& folders) {
    const std::optional<Located> at = locate(bin_path, folders);
    if (!at || !path_exists_no_follow(bin_path)) return not_in_trash(bin_path);
    // Removing the item first keeps its record if this fails, so whatever remains is still listed.
    if (Status removed = remove_path_no_follow(bin_path); !removed) return removed;
    return forget_item(*at->folder, at->name);
}

Status empty_xdg_trash(const std::vector<XdgTrashFolder>& folders) {
    Status first;
    // Remembers the first failure only and lets the loops go on, so one stubborn entry doesn't
    // stop the rest from being removed.
    const auto keep_first = [&first](Status status) {
        if (!status && first) first = std::move(status);
    };
    for (const XdgTrashFolder& folder : folders) {
        // Items first: an info file without its item is skipped by every reader meanwhile.
        for (const std::string& folder_path : {files_dir(folder), info_dir(folder)}) {
            // Each folder is read on its own, so items without a record and records without an
            // item go too. "files" and "info" themselves stay.
            for (const std::string& name : entry_names(folder_path)) {
                keep_first(remove_path_no_follow(PathRules::join(folder_path, name)));
            }
        }
        const std::string sizes = sizes_path(folder);
        if (::unlink(sizes.c_str()) != 0 && errno != ENOENT) {
            keep_first(os_error(errno, "remove", sizes));
        }
    }
    return first;
}

}  // namespace tovimar
