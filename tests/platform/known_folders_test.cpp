/*
 * Checks how the user's standard folders are found from user-dirs.dirs in the configuration
 * folder, with English names below HOME as the fallback. KnownFoldersHome points HOME and
 * XDG_CONFIG_HOME into a temporary folder, so the real settings of the user running the tests play
 * no part. A folder is reported only when it exists.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

struct KnownFoldersHome {
    TempDir home;
    // Declared after home, so it is destroyed before the folder its variables point to.
    ScopedEnv env;
    KnownFoldersHome() {
        env.set("HOME", home.path()).set("XDG_CONFIG_HOME", home / "config");
        std::filesystem::create_directories(home / "config");
    }
};

TEST(KnownFolders, EntriesOfTheUserDirsFile) {
    KnownFoldersHome fixture;
    const auto& home = fixture.home;
    home.write("config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOWNLOAD_DIR=\"" +
                   home.path() +
                   "/Da \\\"Zeug\\\"\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                   "XDG_MUSIC_DIR=\"$HOME\"\n");
    // Bilder is left out, and Desktop is made as a decoy: the entry for Schreibtisch has to win
    // over the English name.
    for (const char* folder : {"Schreibtisch", "Da \"Zeug\"", "Documents", "Desktop"}) {
        std::filesystem::create_directories(home / folder);
    }
    // The file escapes the quotes in the download path with backslashes, which must be gone from
    // the result. A named but missing folder gives nothing; there is no second try with the
    // English name.
    const std::pair<KnownFolder, std::optional<std::string>> cases[] = {
        {KnownFolder::Desktop, home / "Schreibtisch"},
        {KnownFolder::Downloads, home / "Da \"Zeug\""},
        {KnownFolder::Documents, home / "Documents"},  // missing entry: the English name
        {KnownFolder::Pictures, std::nullopt},         // named but not there
        {KnownFolder::Music, home.path()},
    };
    for (const auto& [folder, expected] : cases) {
        EXPECT_EQ(known_folder(folder), expected) << static_cast<int>(folder);
    }
    EXPECT_EQ(desktop_dir(), home / "Schreibtisch");
    EXPECT_EQ(downloads_dir(), home / "Da \"Zeug\"");
}

TEST(KnownFolders, WithoutTheFileTheEnglishNamesBelowHome) {
    KnownFoldersHome fixture;
    std::filesystem::create_directories(fixture.home / "Desktop");
    EXPECT_EQ(desktop_dir(), fixture.home / "Desktop");
    EXPECT_EQ(downloads_dir(), std::nullopt);
    // The fallback names hang below HOME, so without it there is nothing to build on.
    fixture.env.set("HOME", std::nullopt);
    EXPECT_EQ(desktop_dir(), std::nullopt);
}

}  // namespace
}  // namespace tovimar
