#pragma once
// The application's key map: the default bindings followed by the imported Yazi ones, parsed
// once per start. A keystroke resolves to the last binding of that keystroke whose key context
// holds on the focus path, so an imported binding replaces the default of its key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/key_binding.h"
#include "commands/keystroke.h"
#include "data/yazi_config.h"

namespace tovimar {

struct KeyBinding {
    Keystroke keystroke;  // canonical
    Action action;
    KeyContext context;
};

class KeyMap {
public:
    KeyMap() = default;
    // Rows whose keystroke does not parse are left out and listed in `rejected`.
    explicit KeyMap(const std::vector<KeyBindingRow>& rows);

    // `context_path`: the key contexts from the window root to the focused widget.
    std::optional<Action> resolve(const Keystroke& stroke,
                                  const std::vector<std::string>& context_path) const;

    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    const std::vector<KeyBindingRow>& rejected() const { return rejected_; }

private:
    std::vector<KeyBinding> bindings_;
    std::vector<KeyBindingRow> rejected_;
};

// The defaults followed by the bindings imported from `key_map_rows`. Without the Yazi keys (the
// "windows" key profile) the import is left out and so are the defaults typed as a printable
// character without Ctrl or Alt (h, D, /, ?, :, g g).
KeyMap build_key_map(const std::vector<KeyHint>& key_map_rows, bool yazi_keys = true);

// True for the key profile text that adds the Yazi keys (anything but "windows").
inline bool profile_has_yazi_keys(std::string_view profile) { return profile != "windows"; }

// What the start installs: `build_key_map(load_key_hints())`.
KeyMap load_key_map();

}  // namespace tovimar
