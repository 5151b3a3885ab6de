#pragma once
// XDG base folders read from the environment at each call. A relative value is ignored, as the
// XDG Base Directory rules say; defaults follow them.

#include <optional>
#include <string>
#include <vector>

namespace tovimar {

// $HOME when it is set and absolute.
std::optional<std::string> home_dir();

std::optional<std::string> xdg_config_home();  // $XDG_CONFIG_HOME, else $HOME/.config
std::optional<std::string> xdg_data_home();    // $XDG_DATA_HOME, else $HOME/.local/share
std::optional<std::string> xdg_state_home();   // $XDG_STATE_HOME, else $HOME/.local/state
std::optional<std::string> xdg_cache_home();   // $XDG_CACHE_HOME, else $HOME/.cache
std::vector<std::string> xdg_config_dirs();    // $XDG_CONFIG_DIRS, else /etc/xdg
std::vector<std::string> xdg_data_dirs();      // $XDG_DATA_DIRS, else /usr/local/share, /usr/share

}  // namespace tovimar
