#pragma once
// The rows of the Keys page's bindings table: the shortcut reference filtered by its English
// labels, each with the Windows key bound now and the key the Yazi hints give its command.

#include <string>
#include <string_view>
#include <vector>

#include "commands/key_map.h"
#include "data/yazi_config.h"

namespace tovimar {

struct KeysPageRow {
    std::string_view label;  // English; translated when shown
    std::string windows;     // empty: nothing bound
    std::string yazi;        // empty: no hint names its command
    std::string edit_id;     // "keyedit-" and the label with "-" for each space
};

// Rows whose lower-cased English label holds the lower-cased `filter` (untrimmed; empty keeps all).
std::vector<KeysPageRow> keys_page_rows(const KeyMap& key_map, const std::vector<KeyHint>& hints,
                                        std::string_view filter);

}  // namespace tovimar
