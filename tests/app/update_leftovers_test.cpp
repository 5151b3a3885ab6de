/*
 * Checks the names an update gives the program and its backup, and the cleanup of what an update
 * leaves in a folder. The name cases are plain string checks, while the cleanup runs on a fresh
 * temporary folder per case and is judged by which paths survive.
 */
#include "app/update_leftovers.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(UpdateLeftovers, NamesOfTheExecutableAndItsBackup) {
    EXPECT_EQ(update_exe_name(nullptr), "tovimar");
    EXPECT_EQ(update_exe_name(""), "tovimar");
    EXPECT_EQ(update_exe_name(" \t "), "tovimar");
    // Only a blank name falls back to the default; the spaces around a real name are kept.
    EXPECT_EQ(update_exe_name(" tv "), " tv ");
    struct Case {
        std::string name, running;
        std::optional<std::string> backup;
    } cases[] = {
        {"tovimar", "tovimar", "tovimar.old"},
        {"Tovimar.exe", "tovimar", "Tovimar.old.exe"},
        {"a.exe.exe", "tovimar", "a.old.exe.old.exe"},
        {"tovimar", "tovimar.old", std::nullopt},  // never the running binary
    };
    for (const Case& c : cases) {
        EXPECT_EQ(update_backup_name(c.name, c.running), c.backup) << c.name;
    }
}

TEST(UpdateLeftovers, RemovesTheBackupAndTheWorkFolder) {
    struct Case {
        const char* configured;
        std::string running;
        bool backup_removed;
    } cases[] = {
        {nullptr, "tovimar", true},
        {"  ", "tovimar", true},
        {nullptr, "tovimar.old", false},
    };
    // The backup stays when it is itself the running program, yet the work folder goes in every
    // case.
    for (const Case& c : cases) {
        testing::TempDir folder;
        folder.write("tovimar.old", "previous");
        folder.write(".pim-update/tovimar.new", "download");
        folder.write("tovimar", "current");
        remove_update_leftovers(folder.path(), c.running, c.configured);
        EXPECT_EQ(path_exists_no_follow(folder / "tovimar.old"), !c.backup_removed);
        EXPECT_FALSE(path_exists_no_follow(folder / ".pim-update"));
        EXPECT_TRUE(path_exists_no_follow(folder / "tovimar"));
    }
}

}  // namespace
}  // namespace tovimar
