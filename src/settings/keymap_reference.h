#pragma once
// The documented keyboard shortcuts: which actions are listed, in which group, beside which
// command of the Yazi key scheme, and how each row's Windows and Yazi keys are found. The keys
// are looked up at every use, so a rebinding or an imported key map shows at once.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/key_map.h"
#include "data/yazi_config.h"

namespace tovimar {

struct KeymapReferenceRow {
    std::string_view label;  // English; translated when shown
    Action action;
    std::string_view yazi;   // empty: no Yazi counterpart
    std::string_view group;
};

// The 22 rows in their fixed order.
std::vector<KeymapReferenceRow> keymap_reference_rows();

// The Yazi command of each hint (the first word of its run text, "yank --cut" when it cuts) to
// the key of the first hint that names it.
using YaziKeysByCommand = std::unordered_map<std::string, std::string>;
YaziKeysByCommand yazi_keys_by_command(const std::vector<KeyHint>& hints);

// The binding that ranks first (the latest installed) for `action` among those that hold in
// `context`; else the first-ranked in any context; none when the action is unbound.
std::optional<Keystroke> first_ranked_binding(const KeyMap& key_map, Action action,
                                              KeyContext context);

// "Ctrl+Shift+O", "Delete", "F2", "g".
std::string keystroke_label(const Keystroke& stroke);

}  // namespace tovimar
