/*
 * Collects the rows of a places list: the user's standard folders, GTK bookmarks, mounted drives
 * with their space, and remote bookmarks. read_places_snapshot reads each source in turn and the
 * other functions turn raw entries into rows or display text. It blocks on the disk and can wait a
 * full timeout for every local drive, so it should run away from the UI thread. same_place_rows
 * compares two snapshots by what makes up their rows.
 */
#include "left_dock/places_snapshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/fs.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "platform/xdg_base_dirs.h"
#include "remote/remote_url.h"

namespace tovimar {

namespace {

// Links are followed, so a dangling link counts as absent.
bool folder_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string one_decimal(double value) {
    // Ample room: the largest value passed here, 2^64 bytes in units of 2^30, takes 13 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The free space of one drive on its own thread (not through the shared cache, whose refresh
// visits every drive), so a hung drive stalls no other.
std::optional<DiskSpace> space_within(const std::string& root, std::chrono::milliseconds timeout) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable done;
        bool answered = false;
        std::optional<DiskSpace> space;
    };
    // Owned by both sides, since the thread may answer after the wait has ended and this function
    // has returned.
    auto answer = std::make_shared<Answer>();
    spawn_named_thread("dock-drive-space", [answer, root] {
        std::optional<DiskSpace> space = query_disk_space(root);
        std::lock_guard lock(answer->mutex);
        answer->space = space;
        answer->answered = true;
        answer->done.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    // The separate flag is needed because a query may itself end with no value. After a timeout
    // the space is still none, the same result as a failed query.
    answer->done.wait_for(lock, timeout, [&] { return answer->answered; });
    return answer->space;
}

// The path of a local "file://" URI, "%XX" decoded to raw bytes; none for another host.
std::optional<std::string> file_uri_path(std::string_view uri) {
    uri.remove_prefix(std::string_view("file://").size());
    if (!uri.starts_with('/')) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        // Both digits must lie inside the text and be hexadecimal, so stoi cannot throw. A broken
        // escape such as "%zz" or a final "%4" is copied as it stands.
        if (uri[i] == '%' && i + 2 < uri.size() &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            out.push_back(
                static_cast<char>(std::stoi(std::string(uri.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(uri[i]);
        }
    }
    return out;
}

}  // namespace

std::vector<PlaceLocation> existing_locations(const PathExists& exists) {
    const char* home = std::getenv("HOME");
    // Without a home folder there are no rows at all, as both the Home row and the fallback paths
    // are built from it.
    if (!home || !*home) return {};
    std::vector<PlaceLocation> out;
    const auto add = [&](const char* key, std::optional<std::string> path) {
        if (path && exists(*path)) out.push_back({key, *path});
    };
    const auto known = [&](KnownFolder folder, const char* english) -> std::optional<std::string> {
        // The folder configured for the user comes first; the English name under the home folder
        // is used only when there is none.
        if (auto path = known_folder(folder)) return path;
        return PathRules::join(home, english);
    };
    add("Desktop", known(KnownFolder::Desktop, "Desktop"));
    add("Home", std::string(home));
    add("Downloads", known(KnownFolder::Downloads, "Downloads"));
    add("Documents", known(KnownFolder::Documents, "Documents"));
    add("Pictures", known(KnownFolder::Pictures, "Pictures"));
    add("Music", known(KnownFolder::Music, "Music"));
    return out;
}

std::vector<GtkBookmark> parse_gtk_bookmarks(const std::string& text, const PathExists& exists) {
    std::vector<GtkBookmark> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("file://")) continue;
        const size_t blank = line.find(' ');
        const std::string uri = line.substr(0, blank);
        std::optional<std::string> path = file_uri_path(uri);
        if (!path || !exists(*path)) continue;
        std::string label = blank == std::string::npos ? "" : line.substr(blank + 1);
        // Without a label the folder's own name is shown, and if that is empty too, the whole
        // path.
        if (label.empty()) label = PathRules::last_component(*path);
        if (label.empty()) label = *path;
        out.push_back({label, *path});
    }
    return out;
}

PlaceBookmark place_bookmark(const RemoteBookmark& bookmark) {
    return {bookmark.host, bookmark.label.empty() ? bookmark.host : bookmark.label,
            format_remote_url(bookmark.user, bookmark.host, bookmark.port, bookmark.remote_path)};
}

std::string drive_size_text(const DiskSpace& space) {
    // More free than total space counts as nothing used; the unsigned subtraction would otherwise
    // wrap to a huge number.
    const uint64_t used = space.free > space.total ? 0 : space.total - space.free;
    const struct {
        uint64_t divisor;
        const char* unit;
    } units[] = {{1ull << 30, "GB"}, {1ull << 20, "MB"}, {1ull << 10, "KB"}};
    // The total picks the unit for both numbers, in steps of 1024. A total of 500 GB with 125 GB
    // free gives "375.0/500.0 GB"; a total of 512 bytes with 112 free falls through to "400/512
    // B".
    for (const auto& u : units) {
        if (space.total >= u.divisor) {
            return one_decimal(static_cast<double>(used) / static_cast<double>(u.divisor)) + "/" +
                   one_decimal(static_cast<double>(space.total) / static_cast<double>(u.divisor)) +
                   " " + u.unit;
        }
    }
    return std::to_string(used) + "/" + std::to_string(space.total) + " B";
}

double drive_fill(const DiskSpace& space) {
    // Avoids dividing zero by zero, which would give NaN.
    if (space.total == 0) return 0;
    const uint64_t used = space.free > space.total ? 0 : space.total - space.free;
    return std::min(1.0, static_cast<double>(used) / static_cast<double>(space.total));
}

PlacesSnapshot read_places_snapshot(std::chrono::milliseconds space_timeout) {
    PlacesSnapshot snapshot;
    snapshot.locations = existing_locations(folder_exists);
    if (const auto config = xdg_config_home()) {
        if (auto text = read_whole_file(*config + "/gtk-3.0/bookmarks", 1u << 20)) {
            snapshot.gtk_bookmarks = parse_gtk_bookmarks(*text, folder_exists);
        }
    }
    // No stat of the mount points: one that hangs would hold up the whole list.
    MountSources sources;
    sources.is_folder = [](const std::string&) { return true; };
    for (const DriveMount& mount : list_drive_mounts(sources)) {
        PlaceDrive drive;
        drive.root = mount.mount_point;
        const std::optional<std::string> label = volume_label(mount, MountSources{}.by_label_dir);
        drive.display = label ? mount.mount_point + " " + *label : mount.mount_point;
        // Remote mounts are listed without their space. Local drives are asked one after another,
        // so two hung ones cost two timeouts.
        if (!mount.remote) drive.space = space_within(mount.mount_point, space_timeout);
        snapshot.drives.push_back(std::move(drive));
    }
    for (const RemoteBookmark& bookmark : load_remote_bookmarks()) {
        snapshot.remote.push_back(place_bookmark(bookmark));
    }
    return snapshot;
}

// The amounts of space are left out and only their presence counts, so a drive filling up does not
// make the rows differ. The order of the entries matters in every list.
bool same_place_rows(const PlacesSnapshot& a, const PlacesSnapshot& b) {
    const auto same_drive = [](const PlaceDrive& x, const PlaceDrive& y) {
        return x.root == y.root && x.display == y.display &&
               x.space.has_value() == y.space.has_value();
    };
    return a.locations == b.locations && a.gtk_bookmarks == b.gtk_bookmarks &&
           a.remote == b.remote &&
           std::equal(a.drives.begin(), a.drives.end(), b.drives.begin(), b.drives.end(),
                      same_drive);
}

}  // namespace tovimar
