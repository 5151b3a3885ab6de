/*
 * Gathers the facts about one path, starting from a statx of the item itself: kind, owners, times,
 * link target, size and, for a mount point, its volume. When statx fails, the result returns early
 * with name, location and kind filled in. Folder sizes come from a walk bounded by the caller's
 * limit, so a large tree yields a partial total marked as capped.
 */
#include "ops/item_properties.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/text_format.h"
#include "ops/file_owner.h"
#include "platform/fs.h"
#include "platform/owners.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

std::optional<uint64_t> to_filetime(const statx_timestamp& time) {
    if (time.tv_sec < 0) return std::nullopt;
    // FILETIME counts steps of 100 ns, so a second is 10,000,000 of them: 1.5 s after the Unix
    // epoch adds 15,000,000.
    return kUnixEpochFiletime + static_cast<uint64_t>(time.tv_sec) * 10'000'000u +
           time.tv_nsec / 100u;
}

// Bytes of the regular files below `folder`, links not followed, stopping after `limit` entries.
std::pair<uint64_t, bool> walk_folder_size(const std::string& folder, uint64_t limit) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    uint64_t total = 0;
    uint64_t seen = 0;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Folders and links count towards the limit too. With a limit of 2, the third entry ends
        // the walk and marks the total as capped.
        if (++seen > limit) return {total, true};
        std::error_code ignored;
        // is_regular_file follows links, so without the second test a link would add the bytes of
        // its target.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) {
            const auto size = it->file_size(ignored);
            if (!ignored) total += size;
        }
    }
    return {total, false};
}

}  // namespace

ItemProperties read_item_properties(const std::string& given_path, uint64_t walk_limit) {
    std::error_code cwd_error;
    const std::string path = PathRules::is_absolute(given_path)
                                 ? given_path
                                 : std::filesystem::absolute(given_path, cwd_error).string();
    ItemProperties facts;
    facts.path = path;
    facts.name = PathRules::last_component(path);
    if (facts.name.empty()) facts.name = path;
    facts.location = PathRules::parent(path).value_or("");

    struct statx st {};
    // Because the link is not followed, a link to a folder is reported as a link, with its own
    // size and no walk.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        facts.kind = describe_file_kind(path, false);
        return facts;
    }
    facts.exists = true;
    facts.is_folder = S_ISDIR(st.stx_mode);
    facts.kind = describe_file_kind(path, facts.is_folder);
    facts.mode = mode_string(st.stx_mode);
    facts.attributes = file_attributes_and_owner(path, false);
    facts.owner = user_name(st.stx_uid);
    facts.group = group_name(st.stx_gid);
    facts.modified = to_filetime(st.stx_mtime);
    facts.accessed = to_filetime(st.stx_atime);
    facts.changed = to_filetime(st.stx_ctime);
    // Not every file system records a creation time; the mask tells whether this field was filled.
    if (st.stx_mask & STATX_BTIME) facts.created = to_filetime(st.stx_btime);
    if (S_ISLNK(st.stx_mode)) {
        if (Result<std::string> target = read_symlink(path)) facts.link_target = target.value();
    }

    if (facts.is_folder) {
        std::tie(facts.size, facts.size_capped) = walk_folder_size(path, walk_limit);
    } else {
        facts.size = st.stx_size;
    }

    // A folder gets volume facts when it is itself the mount point, not when it merely lies
    // somewhere on the drive.
    if (const auto drive = drive_holding_path(path);
        drive && facts.is_folder && drive->mount_point == PathRules::key(path)) {
        MountFacts mount;
        mount.fs_type = drive->fs_type;
        mount.device = drive->source;
        mount.label = volume_label(*drive, MountSources().by_label_dir);
        mount.space = disk_free_space(drive->mount_point);
        facts.mount = std::move(mount);
    }
    return facts;
}

}  // namespace tovimar
