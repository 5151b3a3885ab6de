#pragma once
// Bulk-rename templates: "{name}", "{stem}", "{ext}", "{index:N}", "{i:N}", "{index}", "{i}".

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace tovimar
