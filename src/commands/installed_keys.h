#pragma once
// The key map and the Yazi key hints the running program installed at start, for the key
// dispatch and the screens that show them; a changed keymap.toml installs them again. Read and
// set on the UI thread only.

#include <vector>

#include "commands/key_map.h"
#include "data/yazi_config.h"

namespace tovimar {

struct InstalledKeys {
    KeyMap key_map;
    std::vector<KeyHint> hints;
    bool yazi_keys = true;  // the key profile the program started with
};

// Empty until `install_keys`.
const InstalledKeys& installed_keys();
void install_keys(InstalledKeys keys);

}  // namespace tovimar
