#pragma once
// The bulk rename overlay's table: every selected name beside the name the template gives it,
// and which new names clash because two or more items would get them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// The last component of each path; paths without one are left out.
std::vector<std::string> bulk_rename_names(const std::vector<std::string>& paths);

struct BulkRenamePreview {
    std::vector<std::string> new_names;  // one per name, in order
    std::vector<bool> in_conflict;       // the new name is produced more than once
    size_t conflicts = 0;                // distinct new names produced more than once
};

// Item k (from 1) is expanded with index k; unchanged names count like the others.
BulkRenamePreview bulk_rename_preview(const std::vector<std::string>& names,
                                      std::string_view template_text);

}  // namespace tovimar
