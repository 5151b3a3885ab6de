/*
 * Turns mountinfo text into a list of drives and answers questions about them: labels, the drive
 * that holds a path, free space. `list_drive_mounts` feeds the root, volume and path lookups, and
 * nothing but free space is kept between calls. `FreeSpaceCache` holds its state in a shared
 * `Impl` under one mutex, and both of its getters fill it through `rebuild`, either on the calling
 * thread or in a background job. Mount points pass through `PathRules::key` when parsed and the
 * free-space lookup applies the same rule to its root, so "/data" and "/data/" find one entry.
 */
#include "platform/mounts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/split_text.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

constexpr auto cache_lifetime = std::chrono::seconds(15);

// mountinfo writes blank, tab, line feed and backslash as three octal digits after "\".
std::string decode_octal_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto is_octal = [](char c) { return c >= '0' && c <= '7'; };
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test makes sure that three characters follow; a backslash without three octal
        // digits is copied as it is. "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && is_octal(text[i + 1]) &&
            is_octal(text[i + 2]) && is_octal(text[i + 3])) {
            out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                            (text[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<DriveMount> parse_line(std::string_view line) {
    const auto fields = split_nonempty(line, ' ');
    if (fields.size() < 7) return std::nullopt;
    // Six fixed fields come first, then optional ones in varying number up to a lone "-", and the
    // type and source follow it. The search therefore starts at index 6 and needs two more fields
    // after the dash. In "41 22 8:17 / /mnt/a rw shared:1 - ext4 /dev/sdb1 rw" the dash is at
    // index 7, so the type is "ext4" and the source "/dev/sdb1".
    const auto dash = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
    if (dash == fields.end() || fields.end() - dash < 3) return std::nullopt;
    DriveMount mount;
    // Decoded only after the split, since a decoded blank in a folder name would otherwise cut the
    // field in two.
    mount.mount_point = decode_octal_escapes(fields[4]);
    mount.fs_type = decode_octal_escapes(dash[1]);
    mount.source = decode_octal_escapes(dash[2]);
    if (!PathRules::is_absolute(mount.mount_point)) return std::nullopt;
    mount.mount_point = PathRules::key(mount.mount_point);
    return mount;
}

bool is_local_drive_type(const DriveMount& mount) {
    static const char* const types[] = {"ext2",  "ext3",    "ext4", "xfs",    "btrfs",
                                        "f2fs",  "zfs",     "vfat", "exfat",  "ntfs",
                                        "ntfs3", "iso9660", "udf",  "fuseblk"};
    for (const char* type : types) {
        if (mount.fs_type == type) return true;
    }
    // Plain "fuse" can also be a pseudo file system, so it counts just when its source is an
    // absolute path, such as "/dev/sdb1".
    return mount.fs_type == "fuse" && PathRules::is_absolute(mount.source);
}

// A stopped FUSE daemon or an unreachable server makes stat wait without end; such mounts are
// taken as folders unasked, since a file mount is a bind mount of a kernel file system.
bool stat_may_hang(const DriveMount& mount) {
    return mount.remote || mount.fs_type == "fuse" || mount.fs_type == "fuseblk" ||
           mount.fs_type.rfind("fuse.", 0) == 0;
}

bool is_network_drive_type(const std::string& fs_type) {
    static const char* const types[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    for (const char* type : types) {
        if (fs_type == type) return true;
    }
    return false;
}

bool stat_is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> real_path(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev writes unsafe bytes of a label as "\xNN".
std::string decode_hex_escapes(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The "\x20" in "My\x20Disk" gives 2*16 + 0 = 32, so the label reads "My Disk".
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hex_value(text[i + 2]) >= 0 && hex_value(text[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string trim_blanks(std::string text) {
    const auto is_blank = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

std::vector<DriveMount> list_drive_mounts(const MountSources& sources) {
    std::string text;
    if (sources.mountinfo_text) {
        text = *sources.mountinfo_text;
    } else if (auto read = read_whole_file("/proc/self/mountinfo"); read.ok()) {
        text = std::move(read.value());
    }
    const auto is_folder = sources.is_folder ? sources.is_folder : stat_is_folder;

    std::map<std::string, DriveMount> last_by_point;  // byte order of the mount point
    size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        const auto end = newline == std::string::npos ? text.size() : newline;
        if (auto mount = parse_line(std::string_view(text).substr(start, end - start))) {
            // Filtering comes after this overwrite: when a tmpfs covers an ext4 mount at the same
            // point, other than "/", the point drops out instead of showing the hidden ext4.
            last_by_point[mount->mount_point] = std::move(*mount);
        }
        start = end + 1;
    }

    std::vector<DriveMount> drives;
    DriveMount root;
    root.mount_point = "/";
    if (const auto found = last_by_point.find("/"); found != last_by_point.end()) {
        root = found->second;
        last_by_point.erase(found);
    }
    root.remote = is_network_drive_type(root.fs_type);
    drives.push_back(std::move(root));
    for (auto& [point, mount] : last_by_point) {
        // Set before the tests below, because `stat_may_hang` reads `remote`.
        mount.remote = is_network_drive_type(mount.fs_type);
        if (!mount.remote && !is_local_drive_type(mount)) continue;
        // The hang test comes first so that `is_folder` is not called on a mount that could block;
        // a bind-mounted file is dropped here.
        if (!stat_may_hang(mount) && !is_folder(point)) continue;
        drives.push_back(std::move(mount));
    }
    return drives;
}

std::vector<std::string> list_drive_roots(const MountSources& sources) {
    std::vector<std::string> roots;
    for (auto& drive : list_drive_mounts(sources)) roots.push_back(std::move(drive.mount_point));
    return roots;
}

std::optional<std::string> volume_label(const DriveMount& drive, const std::string& by_label_dir) {
    if (drive.remote || !PathRules::is_absolute(drive.source)) return std::nullopt;
    const auto source_real = real_path(drive.source);
    DIR* dir = ::opendir(by_label_dir.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> label;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const auto target = real_path(PathRules::join(by_label_dir, name));
        // Either form may match: the source as listed, or its resolved device when the source is
        // itself a link, as under /dev/mapper. When the source does not resolve, `source_real` is
        // empty and equals no target.
        if (!target || (*target != drive.source && *target != source_real)) continue;
        std::string decoded = trim_blanks(decode_hex_escapes(name));
        if (!decoded.empty()) {
            label = std::move(decoded);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

std::vector<VolumeEntry> list_volumes(const MountSources& sources) {
    std::vector<VolumeEntry> volumes;
    for (const auto& drive : list_drive_mounts(sources)) {
        const auto label = volume_label(drive, sources.by_label_dir);
        volumes.push_back(
            {drive.mount_point, label ? drive.mount_point + " " + *label : drive.mount_point});
    }
    return volumes;
}

std::string drive_root_path(std::string_view path, const MountSources& sources) {
    if (path == "/") return "/";
    for (const auto& drive : list_drive_mounts(sources)) {
        if (drive.mount_point == path) return std::string(path) + "/";
    }
    return std::string(path);
}

std::optional<DriveMount> drive_holding_path(std::string_view path, const MountSources& sources) {
    if (!PathRules::is_absolute(path)) return std::nullopt;
    std::optional<DriveMount> best;
    for (auto& drive : list_drive_mounts(sources)) {
        if (!PathRules::is_within(path, drive.mount_point)) continue;
        // Mounts nest, so several can hold the path: for "/home/ann/x" both "/" and "/home" do,
        // and the longer wins. Since "/" is in every list, each absolute path gets an answer.
        if (!best || drive.mount_point.size() > best->mount_point.size()) best = std::move(drive);
    }
    return best;
}

std::optional<DiskSpace> query_disk_space(const std::string& folder) {
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0) return std::nullopt;
    // Widened before multiplying so that the product does not wrap where the block counts are 32
    // bits wide.
    return DiskSpace{static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize,
                     static_cast<uint64_t>(vfs.f_bfree) * vfs.f_frsize};
}

// Shared by the cache and its background jobs. `mutex` guards `filled_at`, `spaces` and
// `refreshing`; `hooks` is set once in the constructor and needs no lock to be read.
struct FreeSpaceCache::Impl {
    Hooks hooks;
    std::mutex mutex;
    std::optional<Clock::time_point> filled_at;
    std::map<std::string, DiskSpace> spaces;
    bool refreshing = false;

    // Call with `mutex` held. False until the first fill; at an age of exactly 15 s the cache
    // counts as stale.
    bool fresh(Clock::time_point now) const {
        return filled_at && now - *filled_at < cache_lifetime;
    }

    // Call with `mutex` held. None means the drive is unknown, remote or failed its query; these
    // cases are not told apart.
    std::optional<DiskSpace> lookup(std::string_view root) const {
        const auto found = spaces.find(PathRules::key(root));
        if (found == spaces.end()) return std::nullopt;
        return found->second;
    }

    // Drives are queried without the lock; two stale callers may both rebuild, the later wins.
    void rebuild() {
        std::map<std::string, DiskSpace> built;
        for (const auto& drive : hooks.drives()) {
            if (drive.remote) continue;
            if (auto space = hooks.query(drive.mount_point)) built[drive.mount_point] = *space;
        }
        // Read after the queries, so slow drives do not use up part of the lifetime.
        const auto now = hooks.now();
        std::lock_guard lock(mutex);
        spaces = std::move(built);
        filled_at = now;
    }
};

FreeSpaceCache::FreeSpaceCache(Hooks hooks) : impl_(std::make_shared<Impl>()) {
    if (!hooks.now) hooks.now = [] { return Clock::now(); };
    if (!hooks.query) hooks.query = query_disk_space;
    if (!hooks.drives) hooks.drives = [] { return list_drive_mounts(); };
    if (!hooks.run_in_background) {
        hooks.run_in_background = [](std::function<void()> job) {
            spawn_named_thread("disk-free-space", std::move(job)).detach();
        };
    }
    impl_->hooks = std::move(hooks);
}

std::optional<DiskSpace> FreeSpaceCache::get(std::string_view root) {
    {
        std::lock_guard lock(impl_->mutex);
        // A root missing from a fresh cache gives none without a rebuild, so a drive mounted 5 s
        // after a fill can stay unknown for 10 s more.
        if (impl_->fresh(impl_->hooks.now())) return impl_->lookup(root);
    }
    impl_->rebuild();
    std::lock_guard lock(impl_->mutex);
    return impl_->lookup(root);
}

std::optional<DiskSpace> FreeSpaceCache::get_without_waiting(std::string_view root) {
    std::optional<DiskSpace> answer;
    bool start_refresh = false;
    {
        std::lock_guard lock(impl_->mutex);
        answer = impl_->lookup(root);
        if (!impl_->fresh(impl_->hooks.now()) && !impl_->refreshing) {
            impl_->refreshing = true;
            start_refresh = true;
        }
    }
    if (start_refresh) {
        // The job owns a share of `Impl`, so it can finish after the `FreeSpaceCache` is gone.
        auto impl = impl_;
        const auto finish = [impl] {
            std::lock_guard lock(impl->mutex);
            impl->refreshing = false;
        };
        try {
            // Called without the lock, so a hook that runs the job at once on this thread does not
            // deadlock in `rebuild`.
            impl_->hooks.run_in_background([impl, finish] {
                impl->rebuild();
                finish();
            });
        } catch (const std::system_error&) {
            // No thread could be started: the flag is cleared, or no later call would ever try
            // again.
            finish();
        }
    }
    return answer;
}

namespace {
// Never destroyed: a detached refresh may still run while the process exits.
FreeSpaceCache& process_cache() {
    static auto* cache = new FreeSpaceCache();
    return *cache;
}
}  // namespace

std::optional<DiskSpace> disk_free_space(std::string_view root) {
    return process_cache().get(root);
}

std::optional<DiskSpace> disk_free_space_cached(std::string_view root) {
    return process_cache().get_without_waiting(root);
}

}  // namespace tovimar
