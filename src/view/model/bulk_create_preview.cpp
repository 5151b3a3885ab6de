/*
 * Parses the text into entries, counts those not refused and works out a status for each row
 * shown. The checks in preview_row go from refusal to existing name to lacking parent, and the
 * first that matches decides the row.
 */
#include "view/model/bulk_create_preview.h"

#include "commands/bulk_create.h"
#include "data/translation.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

BulkCreatePreviewRow preview_row(const BulkCreateEntry& entry, const std::string& folder) {
    const BulkCreateItem& item = entry.item;
    BulkCreatePreviewRow row{item.name, item.folder, BulkCreateStatus::new_file, {}};
    // A refused name returns here, before it is joined to the folder or looked up on disk.
    if (!entry.refusal.empty()) {
        row.status = BulkCreateStatus::invalid;
        row.text = entry.refusal;
        return row;
    }
    const std::string dest = PathRules::join(folder, item.name);
    if (path_exists_no_follow(dest)) {
        // The name creating falls back to, as the creation itself picks it.
        std::string free;
        // Tries suffixes from 1 until one is free: with "a.txt" and "a.txt_1" taken, the row reads
        // "a.txt_2". The suffix follows the whole name, extension included.
        for (uint64_t n = 1;; ++n) {
            free = dest + "_" + std::to_string(n);
            if (!path_exists_no_follow(free)) break;
        }
        row.status = BulkCreateStatus::exists;
        row.text = "exists \u2192 " + PathRules::last_component(free);
        return row;
    }
    // A name without a slash lands directly in the pane's folder, so only nested names have their
    // parent checked.
    if (item.name.find('/') != std::string::npos) {
        const auto parent = PathRules::parent(dest);
        if (!parent || !is_folder_on_disk(*parent)) {
            row.status = BulkCreateStatus::new_with_parent;
            row.text = tr("new + parent");
            return row;
        }
    }
    row.status = item.folder ? BulkCreateStatus::new_folder : BulkCreateStatus::new_file;
    row.text = tr(item.folder ? "new folder" : "new");
    return row;
}

}  // namespace

BulkCreatePreview bulk_create_preview(std::string_view text, bool folders,
                                      const std::string& folder) {
    const BulkCreateEntries entries = bulk_create_entries(text, folders);
    BulkCreatePreview preview;
    for (const BulkCreateEntry& entry : entries.entries) {
        if (entry.refusal.empty()) ++preview.count;
        // The limit caps the disk lookups as well as the rows, while the count above goes on: 30
        // good lines give a count of 30 and 24 rows.
        if (preview.rows.size() < kBulkCreatePreviewRows) {
            preview.rows.push_back(preview_row(entry, folder));
        }
    }
    return preview;
}

}  // namespace tovimar
