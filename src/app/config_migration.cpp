/*
 * Brings settings from older places into the Data folder. An old program folder is moved as a
 * whole, and just when Data is missing; yazi's files are copied one by one, and just where the
 * target is missing. A later start therefore does not overwrite what is already there. Failures
 * are not reported: what could not be brought over is left out.
 */
#include "app/config_migration.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/data_paths.h"
#include "platform/copy_engine.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

// A variable that is set but empty counts as unset.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

void remove_tree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// One old folder into the missing Data folder; true when it is there now.
bool move_into_data(const std::string& source, const std::string& data) {
    if (!is_folder_on_disk(source)) return false;
    // The rename needs the parent of Data to exist.
    if (const auto parent = PathRules::parent(data)) (void)create_dirs(*parent);
    // Never over a Data folder that appeared meanwhile.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, data.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Any other error, such as a source on another file system, goes on to the copy.
    if (errno == EEXIST) return false;
    if (!copy_dir_recursive(source, data)) {
        remove_tree(data);  // it did not exist before: no half-copied Data stays
        return false;
    }
    // The old folder goes only after the whole copy has succeeded.
    remove_tree(source);
    return true;
}

void copy_yazi_file(const std::string& source, const std::string& target_folder,
                    const std::string& name) {
    const std::string target = PathRules::join(target_folder, name);
    // A link counts as present even if its target is gone, so it is not replaced.
    if (path_exists_no_follow(target)) return;
    const Result<std::string> content = read_whole_file(source);
    if (!content) return;
    if (!create_dirs(target_folder)) return;
    (void)atomic_write(target, *content);
}

}  // namespace

MigrationPlaces migration_places_from_environment() {
    MigrationPlaces places;
    // APPDATA wins when set; otherwise a home of /home/u gives /home/u/.config.
    places.old_config_base = environment("APPDATA");
    if (!places.old_config_base) {
        if (const std::optional<std::string> home = home_dir()) {
            places.old_config_base = PathRules::join(*home, ".config");
        }
    }
    if (const std::optional<std::string> config = xdg_config_home()) {
        places.yazi_config = PathRules::join(*config, "yazi");
    }
    places.data = data_dir();
    places.data_yazi = yazi_config_dir();
    return places;
}

void migrate_old_config(const MigrationPlaces& places) {
    if (places.old_config_base && !path_exists_no_follow(places.data)) {
        // The first folder that moves ends the loop, so with both present the second stays where
        // it is.
        for (const char* name : {"Tovimar", "Brennick"}) {
            if (move_into_data(PathRules::join(*places.old_config_base, name), places.data)) break;
        }
    }
    // Reached even when Data already existed, as each file is tested by itself.
    if (!places.yazi_config || !is_folder_on_disk(*places.yazi_config)) return;
    for (const char* name : {"yazi.toml", "theme.toml", "keymap.toml"}) {
        copy_yazi_file(PathRules::join(*places.yazi_config, name), places.data_yazi, name);
    }
}

}  // namespace tovimar
