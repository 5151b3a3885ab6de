#pragma once
// The bulk create overlay's preview: how many items the text makes, and for the first 24 what
// becomes of each in the pane's folder. Reads the disk, so the view asks only when the text,
// the kind or the folder changes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

inline constexpr size_t kBulkCreatePreviewRows = 24;

enum class BulkCreateStatus { exists, new_with_parent, new_folder, new_file, invalid };

struct BulkCreatePreviewRow {
    std::string name;
    bool folder = false;
    BulkCreateStatus status = BulkCreateStatus::new_file;
    std::string text;  // "exists → {}", "new + parent", "new folder", "new", "invalid name: {}"
    bool operator==(const BulkCreatePreviewRow&) const = default;
};

struct BulkCreatePreview {
    size_t count = 0;  // the items creating would make (refused lines not counted)
    std::vector<BulkCreatePreviewRow> rows;
};

BulkCreatePreview bulk_create_preview(std::string_view text, bool folders,
                                      const std::string& folder);

}  // namespace tovimar
