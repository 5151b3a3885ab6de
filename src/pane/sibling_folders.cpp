#include "pane/sibling_folders.h"

#include "ops/archive_directory_cache.h"
#include "ops/archive_listing.h"
#include "ops/archive_location.h"
#include "pane/list_directory.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

std::vector<SiblingFolder> archive_siblings(std::string_view target) {
    const std::optional<ArchiveLocation> at = parse_archive_url(target);
    if (!at) return {};
    const std::string parent = archive_inner_parent(at->inner).value_or("");
    const Result<std::vector<ArchiveListingRow>> rows =
        list_cached_archive_dir(at->archive, parent);
    if (!rows) return {};
    std::vector<SiblingFolder> out;
    for (const ArchiveListingRow& row : rows.value()) {
        // The URL takes the row's inner path, not its bare name, so that it also leads to a folder
        // deep in the archive.
        if (row.is_dir) out.push_back({row.name, archive_url(at->archive, row.inner_path)});
    }
    return out;
}

std::vector<SiblingFolder> local_siblings(std::string_view target) {
    const std::optional<std::string> parent = PathRules::parent(target);
    if (!parent || parent->empty()) return {};
    // Read in name order (lower case as bytes, ties as read); links are never folders here.
    const Result<std::vector<PaneEntry>> entries = read_local_folder(*parent);
    if (!entries) return {};
    std::vector<SiblingFolder> out;
    for (const PaneEntry& entry : entries.value()) {
        if (entry.is_dir && entry.link == LinkKind::none) {
            out.push_back({entry.name, PathRules::folder_location(entry.path())});
        }
    }
    return out;
}

}  // namespace

std::vector<SiblingFolder> sibling_folders(std::string_view target) {
    // Tested first, because a remote address would otherwise be read as a local path.
    if (target.find("://") != std::string_view::npos) {
        return target.starts_with("archive://") ? archive_siblings(target)
                                                : std::vector<SiblingFolder>{};
    }
    return local_siblings(target);
}

}  // namespace tovimar
