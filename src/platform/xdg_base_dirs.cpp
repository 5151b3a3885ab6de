/*
 * Answers XDG folder questions from environment variables alone, with no caching and no check that
 * a folder exists. Single folders fall back to a path below $HOME, search lists to fixed system
 * folders.
 */
#include "platform/xdg_base_dirs.h"

#include <cstdlib>

#include "platform/paths.h"
#include "platform/split_text.h"

namespace tovimar {
namespace {

std::optional<std::string> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !PathRules::is_absolute(value)) return std::nullopt;
    return std::string(value);
}

// None only when the variable is unset or relative and $HOME is too, so callers must handle having
// no folder at all.
std::optional<std::string> home_or_default(const char* name, const char* below_home) {
    if (auto value = absolute_env(name)) return value;
    if (auto home = home_dir()) return PathRules::join(*home, below_home);
    return std::nullopt;
}

// Relative entries are dropped one by one: "data:/opt/share" yields just /opt/share. The fallback
// also applies when no entry survives, so the list is not empty as long as the fallback isn't.
std::vector<std::string> dir_list(const char* name, std::vector<std::string> fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    std::vector<std::string> dirs;
    for (const std::string_view entry : split_nonempty(value, ':')) {
        if (PathRules::is_absolute(entry)) dirs.emplace_back(entry);
    }
    return dirs.empty() ? fallback : dirs;
}

}  // namespace

std::optional<std::string> home_dir() { return absolute_env("HOME"); }

std::optional<std::string> xdg_config_home() {
    return home_or_default("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> xdg_data_home() {
    return home_or_default("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> xdg_state_home() {
    return home_or_default("XDG_STATE_HOME", ".local/state");
}

std::optional<std::string> xdg_cache_home() { return home_or_default("XDG_CACHE_HOME", ".cache"); }

std::vector<std::string> xdg_config_dirs() { return dir_list("XDG_CONFIG_DIRS", {"/etc/xdg"}); }

std::vector<std::string> xdg_data_dirs() {
    return dir_list("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

}  // namespace tovimar
