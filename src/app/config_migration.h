#pragma once
// Moves old configuration into a missing `Data` folder and copies Yazi's own files into
// `Data/yazi`. Yazi keeps its files: they are copied, never moved. Every error is ignored.

#include <optional>
#include <string>

namespace tovimar {

struct MigrationPlaces {
    std::optional<std::string> old_config_base;  // holds "Tovimar" or "Brennick"
    std::optional<std::string> yazi_config;      // Yazi's configuration folder
    std::string data;                            // the Data folder
    std::string data_yazi;                       // Data/yazi
};

// APPDATA, else $HOME/.config; Yazi's folder is $XDG_CONFIG_HOME/yazi, else $HOME/.config/yazi.
MigrationPlaces migration_places_from_environment();

// When `data` is missing, the first of base/"Tovimar" and base/"Brennick" that is a folder
// becomes it (renamed, else copied and the source removed). Then each of yazi.toml, theme.toml
// and keymap.toml that is a file in Yazi's folder and missing in `data_yazi` is copied there.
void migrate_old_config(const MigrationPlaces& places);

}  // namespace tovimar
