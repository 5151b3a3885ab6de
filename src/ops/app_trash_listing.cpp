/*
 * Turns the folders in the program's trash into rows for display. Each folder is searched for its
 * item, its record is read for the original path, and the deletion time is taken from the folder
 * name, not from file times. A bad record does not hide an item: the row is listed with the
 * problem text instead.
 */
#include "ops/app_trash_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "data/data_paths.h"
#include "ops/app_trash.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

// The first entry of an item folder that is neither the record nor a copy cut short.
std::optional<std::string> item_name_in(const std::string& folder) {
    DirHandle dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == ".." || name == kAppTrashRecordName) continue;
        if (name.starts_with(kPartialCopyMark)) continue;
        return std::string(name);
    }
    return std::nullopt;
}

}  // namespace

int64_t app_trash_deleted_at(std::string_view folder_name) {
    const size_t dash = folder_name.find('-');
    if (dash == std::string_view::npos) return 0;
    std::string_view digits = folder_name.substr(dash + 1);
    // A second dash ends the number, so "4242-1700-3" gives 1700; without one the rest of the name
    // is used.
    digits = digits.substr(0, digits.find('-'));
    int64_t millis = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), millis);
    // The digits must be used up entirely: "4242-" and "4242-17x" both give 0.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return 0;
    return millis;
}

std::vector<AppTrashItem> list_app_trash_entries() {
    std::vector<AppTrashItem> items;
    const std::string trash = data_trash_dir();
    if (!create_dirs(trash)) return items;
    DirHandle dir(::opendir(trash.c_str()), ::closedir);
    if (!dir) return items;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view folder_name(entry->d_name);
        if (folder_name == "." || folder_name == "..") continue;
        const std::string folder = PathRules::join(trash, folder_name);
        struct stat st {};
        // lstat does not follow links, so a link to a folder is skipped, as are loose files.
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        const std::optional<std::string> name = item_name_in(folder);
        if (!name) continue;
        AppTrashItem item;
        item.folder = folder;
        item.item_path = PathRules::join(folder, *name);
        if (Result<std::string> original = read_app_trash_record(folder)) {
            item.original_path = std::move(original).value();
        } else {
            item.record_problem = original.error().message;
        }
        item.deleted_at = app_trash_deleted_at(folder_name);
        item.name = *name;
        // If this fails the row still appears, with no size and not marked as a folder.
        if (::lstat(item.item_path.c_str(), &st) == 0) {
            item.is_folder = S_ISDIR(st.st_mode);
            if (!item.is_folder) item.size = static_cast<uint64_t>(st.st_size);
        }
        items.push_back(std::move(item));
    }
    // Rows with equal times keep the order in which the directory gave them, and those without a
    // time (0) end up last.
    std::stable_sort(items.begin(), items.end(), [](const AppTrashItem& a, const AppTrashItem& b) {
        return a.deleted_at > b.deleted_at;
    });
    return items;
}

}  // namespace tovimar
