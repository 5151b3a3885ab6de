#pragma once
// Bulk-rename templates: "{name}", "{stem}", "{ext}", "{index:N}", "{i:N}", "{index}", "{i}".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovimar {

// Widths above this are taken as this.
inline constexpr uint64_t kMaxIndexPadding = 65535;

// The new name of the item `name` under `template_text` as item number `index`. Each
// placeholder kind is replaced in the order above, each step working on the result of the last.
std::string expand_rename_template(std::string_view name, std::string_view template_text,
                                   uint64_t index);

// Every "{prefix}N}" in `text` (N unsigned decimal, a leading "+" allowed) becomes `number`
// zero-padded to at least N digits; a prefix not followed by such a number stays as written.
std::string replace_padded_index(std::string_view text, std::string_view prefix, uint64_t number);

// What a template does to the selected paths: item k (from 1) is named by the template with index
// k (a name that is missing or not UTF-8 counts as "file") and stays in its folder; an item whose
// new path equals its old one gives no pair but keeps its number. `refused_name` is the first new
// name holding "/", which would move its item elsewhere: nothing is renamed then.
struct BulkRenameTargets {
    std::vector<std::pair<std::string, std::string>> pairs;  // old path, new path
    std::optional<std::string> refused_name;
};
BulkRenameTargets bulk_rename_targets(const std::vector<std::string>& paths,
                                      std::string_view template_text);

}  // namespace tovimar
