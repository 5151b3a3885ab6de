/*
 * Expands the template for every name, then finds clashes in two passes over the results: one to
 * count uses, one to flag. The comparison is by exact text and among the new names only.
 */
#include "view/model/bulk_rename_preview.h"

#include <unordered_map>

#include "ops/rename_template.h"
#include "platform/paths.h"

namespace tovimar {

std::vector<std::string> bulk_rename_names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const std::string& path : paths) {
        std::string name = PathRules::last_component(path);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

BulkRenamePreview bulk_rename_preview(const std::vector<std::string>& names,
                                      std::string_view template_text) {
    BulkRenamePreview preview;
    preview.new_names.reserve(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        preview.new_names.push_back(expand_rename_template(names[k], template_text, k + 1));
    }
    // The keys are views into preview.new_names, which must not change while this map is in use.
    std::unordered_map<std::string_view, size_t> uses;
    uses.reserve(names.size());
    for (const std::string& name : preview.new_names) {
        // Counts a name only on its second use, so a, a, a, b makes one conflict and three flagged
        // items.
        if (++uses[name] == 2) ++preview.conflicts;
    }
    preview.in_conflict.reserve(names.size());
    for (const std::string& name : preview.new_names) preview.in_conflict.push_back(uses[name] > 1);
    return preview;
}

}  // namespace tovimar
