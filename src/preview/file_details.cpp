/*
 * Builds the text record of one item and turns it into table rows. Local items are read from disk
 * through a one-item cache, while remote and archive entries take their facts from the listed row
 * they are given. A missing size or modified time becomes a dash, so its row stays; other missing
 * facts are left unset or empty and `details_rows` leaves their rows out.
 */
#include "preview/file_details.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>

#include "data/text_format.h"
#include "data/translation.h"
#include "ops/archive_location.h"
#include "pane/pane_navigation.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "preview/preview_kind.h"

namespace tovimar {
namespace {

const char* const kDash = "\u2014";

// Counts in steps of 100 nanoseconds: 2 s and 350 ns add 20,000,003 to the epoch offset. Negative
// seconds are caught first because the unsigned cast would wrap them to a huge number.
uint64_t filetime_of(const statx_timestamp& time) {
    if (time.tv_sec < 0) return 0;  // shown as "—"
    return kUnixEpochFiletime + static_cast<uint64_t>(time.tv_sec) * 10'000'000u +
           time.tv_nsec / 100u;
}

// An empty list gives an empty string, for which `details_rows` shows no Attributes row.
std::string join_attributes(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += " \u00b7 ";
        text += word;
    }
    return text;
}

FileDetails read_local_details(const std::string& path) {
    FileDetails details;
    details.path = path;
    struct statx st {};
    // `statx` follows a symlink here, so size, times and folder state are those of its target. A
    // broken link fails and gets dashes. The flag keeps the query from mounting an automount
    // point.
    const bool readable = ::statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT,
                                  STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
    details.is_folder = readable ? S_ISDIR(st.stx_mode) : is_folder_on_disk(path);
    details.type = describe_file_kind(path, details.is_folder);
    details.size = !readable || details.is_folder ? kDash : format_size_precise(st.stx_size);
    details.location = PathRules::parent(path).value_or(path);
    details.modified = readable ? format_filetime_local_seconds(filetime_of(st.stx_mtime)) : kDash;
    // Not every file system records a birth time; the mask tells whether the field was filled.
    if (readable && (st.stx_mask & STATX_BTIME)) {
        details.created = format_filetime_local_seconds(filetime_of(st.stx_btime));
    }
    if (preview_kind_of(path) == PreviewKind::Image) details.image_size = sniff_image_size(path);

    std::vector<std::string> words;
    if (details.is_folder) words.push_back(tr("dir"));
    // Looks at the owner's write bit alone: mode 0444 counts as read-only and 0644 does not,
    // whoever is running the program.
    if (readable && (st.stx_mode & S_IWUSR) == 0) words.push_back(tr("read-only"));
    struct stat own {};
    // `lstat` describes the link itself, so even a broken link is marked as one.
    if (::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        words.push_back(tr("symlink"));
        if (Result<std::string> target = read_symlink(path)) details.link_target = target.value();
    }
    details.attributes = join_attributes(words);
    return details;
}

// The separator comes first, so `attributes` must already hold text when this is called.
void append_dir_attribute(FileDetails& details, bool entry_is_folder) {
    if (entry_is_folder) details.attributes += " \u00b7 dir";
}

}  // namespace

FileDetails local_file_details(const std::string& path) {
    static std::mutex lock;
    static std::optional<FileDetails> cached;
    {
        std::lock_guard guard(lock);
        if (cached && cached->path == path) return *cached;
    }
    // Read without the lock so a slow disk does not hold up other callers. Two threads may
    // therefore read at once, and the last to finish is remembered.
    FileDetails details = read_local_details(path);
    std::lock_guard guard(lock);
    cached = details;
    return details;
}

FileDetails remote_file_details(const RemoteTarget& location, const std::string& entry_path,
                                bool entry_is_folder, const RemoteEntry* row) {
    // Only the path is changed in the copy; `location` itself still names the folder for the
    // Location row.
    RemoteTarget entry = location;
    entry.remote_path = entry_path;
    FileDetails details;
    details.path = format_remote_display_path(entry);
    details.is_folder = entry_is_folder;
    details.type = describe_file_kind(entry_path, entry_is_folder);
    details.size = row == nullptr || row->is_dir ? kDash : format_size_precise(row->size);
    details.location = format_remote_display_path(location);
    details.modified = row == nullptr || row->modified.empty() ? kDash : row->modified;
    details.attributes = tr("remote (no recycle bin)");
    append_dir_attribute(details, entry_is_folder);
    return details;
}

FileDetails archive_file_details(const std::string& archive, const std::string& inner_path,
                                 bool entry_is_folder, const ArchiveListingRow* row) {
    FileDetails details;
    details.path = archive_url(archive, inner_path);
    details.is_folder = entry_is_folder;
    details.type = describe_file_kind(inner_path, entry_is_folder);
    details.size = row == nullptr || row->is_dir ? kDash : format_size_precise(row->size);
    // An entry without an inner parent gets the archive's URL with an empty inner path.
    details.location = archive_url(archive, archive_inner_parent(inner_path).value_or(""));
    details.modified = kDash;
    details.attributes = tr("archive \u00b7 read-only");
    append_dir_attribute(details, entry_is_folder);
    return details;
}

std::vector<DetailsRow> details_rows(const FileDetails& details) {
    std::vector<DetailsRow> rows{
        {tr("Path"), details.path},         {tr("Type"), details.type},
        {tr("Size"), details.size},         {tr("Location"), details.location},
        {tr("Modified"), details.modified},
    };
    if (details.created) rows.push_back({tr("Created"), *details.created});
    if (details.image_size) {
        rows.push_back({tr("Dimensions"), std::to_string(details.image_size->width) + " x " +
                                              std::to_string(details.image_size->height)});
    }
    if (!details.attributes.empty()) rows.push_back({tr("Attributes"), details.attributes});
    if (details.link_target) rows.push_back({tr("Link target"), *details.link_target});
    return rows;
}

}  // namespace tovimar
