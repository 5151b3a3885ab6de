/*
 * Builds old, Yazi and data folders in a temporary tree, runs migrate_old_config on them and
 * checks what was moved, copied or left alone. Home supplies the tree and the places that point
 * into it. The last test checks how such places are worked out from environment variables, which
 * it changes for the whole process and then puts back.
 */
#include "app/config_migration.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

struct Home {
    testing::TempDir temp;
    MigrationPlaces places() const {
        return {temp / "home/.config", temp / "xdg/yazi", temp / "app/Data",
                temp / "app/Data/yazi"};
    }
};

// Each old settings file contains its own folder's name, so reading it back from Data tells which
// folder was moved. With both present, Tovimar wins over Brennick.
TEST(ConfigMigration, OldFolderBecomesTheMissingDataFolder) {
    struct Case {
        std::vector<std::string> old_folders;
        std::string moved;  // "" when none
    } cases[] = {
        {{"Tovimar", "Brennick"}, "Tovimar"},
        {{"Brennick"}, "Brennick"},
        {{"brennick", "TOVIMAR"}, ""},  // names compare with their case
        {{}, ""},
    };
    for (const Case& c : cases) {
        Home home;
        for (const std::string& name : c.old_folders) {
            home.temp.write("home/.config/" + name + "/app-settings.json", name);
        }
        migrate_old_config(home.places());
        if (c.moved.empty()) {
            EXPECT_FALSE(path_exists_no_follow(home.temp / "app/Data"));
            continue;
        }
        EXPECT_EQ(testing::read_text(home.temp / "app/Data/app-settings.json"), c.moved);
        EXPECT_FALSE(path_exists_no_follow(home.temp / ("home/.config/" + c.moved)));
    }
}

// An existing Data folder wins, and the old folder then stays where it is. The Yazi copy does not
// depend on that: yazi.toml and keymap.toml arrive in both rounds, theme.toml is held off by the
// one already in Data, and other.toml is not among the files taken.
TEST(ConfigMigration, ExistingDataIsKeptAndYaziFilesAreCopiedWhenMissing) {
    for (const bool data_exists : {false, true}) {
        Home home;
        home.temp.write("home/.config/Tovimar/app-settings.json", "old");
        // The Yazi file already in Data comes with the old folder or was there.
        if (data_exists) {
            home.temp.write("app/Data/app-settings.json", "current");
            home.temp.write("app/Data/yazi/theme.toml", "mine");
        } else {
            // In this round theme.toml reaches Data only with the moved folder, so the move has to
            // come before the Yazi copy, or Yazi's own theme would take its place.
            home.temp.write("home/.config/Tovimar/yazi/theme.toml", "mine");
        }
        home.temp.write("xdg/yazi/yazi.toml", "[mgr]");
        home.temp.write("xdg/yazi/theme.toml", "yazi's theme");
        home.temp.write("xdg/yazi/keymap.toml", "[manager]");
        home.temp.write("xdg/yazi/other.toml", "not ours");

        migrate_old_config(home.places());

        EXPECT_EQ(testing::read_text(home.temp / "app/Data/app-settings.json"),
                  data_exists ? "current" : "old");
        EXPECT_EQ(path_exists_no_follow(home.temp / "home/.config/Tovimar"), data_exists);
        EXPECT_EQ(testing::read_text(home.temp / "app/Data/yazi/yazi.toml"), "[mgr]");
        EXPECT_EQ(testing::read_text(home.temp / "app/Data/yazi/keymap.toml"), "[manager]");
        EXPECT_EQ(testing::read_text(home.temp / "app/Data/yazi/theme.toml"), "mine");
        EXPECT_FALSE(path_exists_no_follow(home.temp / "app/Data/yazi/other.toml"));
        // Yazi keeps its own files.
        EXPECT_EQ(testing::read_text(home.temp / "xdg/yazi/yazi.toml"), "[mgr]");
        EXPECT_EQ(testing::read_text(home.temp / "xdg/yazi/theme.toml"), "yazi's theme");
        EXPECT_EQ(testing::read_text(home.temp / "xdg/yazi/keymap.toml"), "[manager]");
    }
}

TEST(ConfigMigration, PlacesFollowTheEnvironment) {
    testing::TempDir temp;
    const char* names[] = {"APPDATA", "HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An unset variable is saved as nullopt, apart from an empty one, and the text is copied
        // because later setenv calls may change what getenv returned.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("APPDATA");
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    MigrationPlaces places = migration_places_from_environment();
    EXPECT_EQ(places.old_config_base, "/home/u/.config");
    EXPECT_EQ(places.yazi_config, "/cfg/yazi");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("APPDATA", "/appdata", 1);
    // APPDATA takes the place of HOME's .config for the old folders, while the Yazi folder, with
    // XDG_CONFIG_HOME unset, still comes from HOME.
    places = migration_places_from_environment();
    EXPECT_EQ(places.old_config_base, "/appdata");
    EXPECT_EQ(places.yazi_config, "/home/u/.config/yazi");
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            ::setenv(names[i], saved[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

}  // namespace
}  // namespace tovimar
