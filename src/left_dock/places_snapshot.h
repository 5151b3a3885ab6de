#pragma once
// What the Places tab lists besides the pinned tree: the user's folders, the user's GTK
// bookmarks (read only), every drive with its label and fill, and the saved SFTP hosts. Read on
// a worker; the view draws the last snapshot. Free space is left out for network drives and for
// drives whose statvfs has not answered in time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mounts.h"
#include "remote/remote_bookmarks.h"

namespace tovimar {

struct PlaceLocation {
    std::string key;  // the untranslated label: "Desktop", "Home", …
    std::string path;
    bool operator==(const PlaceLocation&) const = default;
};

struct GtkBookmark {
    std::string label;
    std::string path;
    bool operator==(const GtkBookmark&) const = default;
};

struct PlaceDrive {
    std::string root;     // the mount point
    std::string display;  // mount point and label
    std::optional<DiskSpace> space;
    bool operator==(const PlaceDrive& other) const {
        const auto figures = [](const std::optional<DiskSpace>& s) {
            return s ? std::optional(std::pair(s->total, s->free)) : std::nullopt;
        };
        return root == other.root && display == other.display &&
               figures(space) == figures(other.space);
    }
};

struct PlaceBookmark {
    std::string host;
    std::string text;  // label, else host
    std::string url;
    bool operator==(const PlaceBookmark&) const = default;
};

struct PlacesSnapshot {
    std::vector<PlaceLocation> locations;
    std::vector<GtkBookmark> gtk_bookmarks;
    std::vector<PlaceDrive> drives;
    std::vector<PlaceBookmark> remote;
    bool operator==(const PlacesSnapshot&) const = default;
};

// Both list the same rows; only the drives' figures may differ.
bool same_place_rows(const PlacesSnapshot& a, const PlacesSnapshot& b);

using PathExists = std::function<bool(const std::string&)>;

// Home, then the XDG user folders, each only when it exists; nothing without $HOME.
std::vector<PlaceLocation> existing_locations(const PathExists& exists);

// `file://` lines of a GTK bookmarks file whose folder exists; the label, else the folder name.
std::vector<GtkBookmark> parse_gtk_bookmarks(const std::string& text, const PathExists& exists);

// "sftp://{user}@{host}:{port}{/path}"; the text is the label, else the host.
PlaceBookmark place_bookmark(const RemoteBookmark& bookmark);

// "10.0/100.0 GB", "512.0/1023.0 MB", "0/0 B"…
std::string drive_size_text(const DiskSpace& space);
// Used share 0..1 (0 for a total of 0).
double drive_fill(const DiskSpace& space);
// The bar turns to the danger colour past 85 %.
inline bool drive_fill_alarming(double fill) { return fill > 0.85; }

// Reads everything; waits at most `space_timeout` for each drive's free space.
PlacesSnapshot read_places_snapshot(
    std::chrono::milliseconds space_timeout = std::chrono::milliseconds(2000));

}  // namespace tovimar
