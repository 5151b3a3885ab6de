/*
 * Carries bus messages through files, as a second way beside datagrams. The writing side checks
 * the kind as a file name and both texts against the limits before it writes. The reading side
 * first asks whether the folder itself can be relied on, then lists the matching names in sorted
 * order, reads each file through checks on its open descriptor, and turns name and content into an
 * event. Clearing stale files shares the folder check and the listing but decides by modification
 * time alone, so it has to run before the first take to keep older orders from being acted on.
 */
#include "app/dds_drop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/data_paths.h"
#include "platform/elevation.h"
#include "platform/fs.h"
#include "platform/instance_bus.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr std::string_view drop_extension = ".ping";

// The content of a drop file we may act on; none for links, other kinds of file, other users'
// files and oversized ones.
std::optional<std::string> read_own_drop_file(const std::string& path) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a FIFO without a writer from
    // hanging the caller. The checks that follow use the descriptor rather than the path, so they
    // judge the very file that is read, even if the name is replaced meanwhile.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_uid != ::geteuid() && st.st_uid != invoking_user_id()) return std::nullopt;
    if (st.st_size > static_cast<off_t>(dds_drop_file_limit)) return std::nullopt;
    // One byte more than the limit, so growth after fstat shows: a file of 2048 bytes fills 2048
    // and then reads 0, while a longer one fills all 2049 and is refused.
    std::string content(dds_drop_file_limit + 1, '\0');
    size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t n = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > dds_drop_file_limit) return std::nullopt;  // grew since fstat
    content.resize(filled);
    return content;
}

// File systems whose owners and modes are made up by the mount, not kept per file.
bool shows_every_file_as_ours(const struct statfs& fs) {
    constexpr unsigned long kMsdos = 0x4d44;
    constexpr unsigned long kExfat = 0x2011BAB0;
    constexpr unsigned long kNtfs = 0x5346544e;
    constexpr unsigned long kNtfs3 = 0x7366746e;
    constexpr unsigned long kFuse = 0x65735546;  // ntfs-3g, exfat-fuse, sshfs…
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == kMsdos || type == kExfat || type == kNtfs || type == kNtfs3 || type == kFuse;
}

std::vector<std::string> drop_file_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // The size must be strictly greater, so a file named just ".ping", which has no kind, is
        // left alone.
        if (name.size() > drop_extension.size() && name.ends_with(drop_extension)) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes makes the order of the events repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string ensure_dds_drop_dir() {
    const std::string folder = dds_drop_dir();
    (void)create_dirs(folder, 0700);
    return folder;
}

Status write_dds_drop_file(const std::string& folder, const std::string& kind,
                           const std::string& path) {
    // The explicit length 2 keeps the NUL in the searched set; as a plain C string the set would
    // end after the slash.
    if (kind.empty() || kind == "." || kind == ".." ||
        kind.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return Error{"not a drop file name: " + kind};
    }
    if (std::optional<std::string> problem = bus_message_problem(kind, path)) return Error{*problem};
    return atomic_write(PathRules::join(folder, kind + std::string(drop_extension)), path);
}

std::optional<DdsEvent> drop_file_event(std::string_view file_name, std::string_view content) {
    if (content.starts_with('{')) return parse_dds_message(content);
    std::string_view stem = file_name;
    if (stem.ends_with(drop_extension)) stem.remove_suffix(drop_extension.size());
    // For "cd-17.ping" the stem is "cd-17" and the kind "cd". Without a "-" find gives npos, and
    // substr then takes the whole stem.
    std::string kind(stem.substr(0, stem.find('-')));
    if (kind.empty()) kind = "ping";
    return DdsEvent{std::move(kind), std::string(content)};
}

std::optional<std::string> drop_folder_problem(const std::string& folder) {
    struct stat st {};
    // lstat does not follow a final link, so a link to a folder fails the S_ISDIR test below
    // instead of passing as its target.
    if (::lstat(folder.c_str(), &st) != 0) return folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder + ": not a real folder";
    if (st.st_uid != ::geteuid() && st.st_uid != invoking_user_id()) {
        return folder + ": owned by uid " + std::to_string(st.st_uid) + ", not by us";
    }
    // 022 covers the write bits of group and others: mode 0755 passes, 0775 does not.
    if ((st.st_mode & 022) != 0) return folder + ": writable by group or others";
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) return folder + ": " + std::strerror(errno);
    if (shows_every_file_as_ours(fs)) {
        return folder + ": its file system does not keep owners and permissions";
    }
    return std::nullopt;
}

std::optional<std::string> bus_message_problem(const std::string& kind, const std::string& path) {
    auto too_long = [](const char* what, size_t size, size_t limit) {
        return std::string(what) + " too long for the bus: " + std::to_string(size) +
               " bytes, the limit is " + std::to_string(limit);
    };
    if (kind.size() > dds_drop_kind_limit) {
        return too_long("message kind", kind.size(), dds_drop_kind_limit);
    }
    if (path.size() > dds_drop_file_limit) return too_long("path", path.size(), dds_drop_file_limit);
    // Measured after encoding, because JSON escapes can make the text longer than kind and path
    // together. Text that is not UTF-8 has no datagram form, so only the two limits above apply to
    // it.
    if (const Result<std::string> datagram = format_dds_datagram({kind, path});
        datagram && datagram->size() > bus_datagram_limit) {
        return too_long("message", datagram->size(), bus_datagram_limit);
    }
    return std::nullopt;
}

size_t remove_stale_drop_files(const std::string& folder, int64_t process_start_unix_ns) {
    size_t removed = 0;
    if (drop_folder_problem(folder)) return removed;
    for (const std::string& name : drop_file_names(folder)) {
        const std::string path = PathRules::join(folder, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        // Seconds and nanoseconds are joined into one count to compare with the start time: 5 s
        // and 20 ns give 5'000'000'020.
        const int64_t changed = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                                st.st_mtim.tv_nsec;
        if (changed < process_start_unix_ns && ::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

std::vector<DdsEvent> take_dds_drop_files(const std::string& folder) {
    std::vector<DdsEvent> events;
    if (drop_folder_problem(folder)) return events;
    for (const std::string& name : drop_file_names(folder)) {
        const std::string path = PathRules::join(folder, name);
        // A refused or unparsable file gives no event, but the unlink below still runs for it, so
        // it does not stay to be examined on every take.
        if (const std::optional<std::string> content = read_own_drop_file(path)) {
            if (std::optional<DdsEvent> event = drop_file_event(name, *content)) {
                events.push_back(std::move(*event));
            }
        }
        (void)::unlink(path.c_str());
    }
    return events;
}

}  // namespace tovimar
