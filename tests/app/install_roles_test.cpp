/*
 * Runs the register, uninstall and finish-relocate roles in-process against a temporary
 * installation and checks what is left on disk. Registering writes the record, the registration
 * and the desktop entries, and uninstalling takes back what belongs to this installation. Most
 * uninstall tests therefore register first, then change one condition, such as an edited entry, a
 * mount or a held instance lock. Roles report failure through their return value and the stream
 * passed in.
 */
#include "app/install_roles.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/install_record.h"
#include "platform/paths.h"
#include "platform/fs.h"
#include "platform/registration.h"
#include "platform/single_instance.h"
#include "support/install_tree.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::InstallTree;
using testing::read_text;

TEST(RegisterInstall, RecordsRegistersAndMakesTheEntries) {
    InstallTree tree;
    // The folder is made before registering, since an entry is expected in it afterwards.
    fs::create_directories(tree.home.root / "home/Desktop");
    std::ostringstream err;
    ASSERT_EQ(run_register_install(err), 0) << err.str();
    const std::optional<InstallManifest> record = load_install_manifest();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->layout, InstallLayout::Installed);
    EXPECT_EQ(read_registration()->install_id, record->install_id);
    for (const std::string& file : {tree.menu_entry(), tree.desktop_entry(), tree.icon()}) {
        EXPECT_TRUE(path_exists_no_follow(file)) << file;
    }

    // With the executable path unknown the role must fail with 1 and a message, not register a
    // guessed folder.
    override_exe_path_for_tests(std::nullopt);
    std::ostringstream lost;
    EXPECT_EQ(run_register_install(lost), 1);
    EXPECT_EQ(lost.str(), "register-install failed: cannot locate exe directory\n");
}

// An installation as a user has it: our files, the release's own files, the user's files.
void lay_out_installation(const InstallTree& tree) {
    // A file's content is its own name, so a later read shows that it survived unchanged, not
    // merely that something exists there.
    for (const char* name : {"tovimar", "tovimar-app", "docks-step1.json", ".pim-update/tovimar.new",
                             "tovimar.new", "tovimar.old", "Data/app-settings.json",
                             "Data/logs/monitor-1.log", "README.txt", "help.html", "portable.flag",
                             "themes/mine.toml", "my-notes.txt"}) {
        tree.write(name, name);
    }
    fs::create_directories(tree.home.root / "home/Desktop");
    std::ostringstream err;
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_EQ(run_register_install(err), 0) << err.str();
    // The user edited the desktop entry: it is theirs now.
    tree.home.root.write("home/Desktop/tovimar.desktop", "[Desktop Entry]\nName=Mine\n");
}

TEST(Uninstall, RemovesExactlyWhatTheInstallationWrote) {
    // A fresh installation is laid out for both passes, because uninstalling consumes it.
    for (const bool remove_data : {false, true}) {
        SCOPED_TRACE(remove_data ? "with --remove-user-data" : "without");
        InstallTree tree;
        lay_out_installation(tree);
        std::ostringstream err;
        // No instance is running, so a waiting time of zero is enough.
        ASSERT_EQ(run_uninstall(remove_data, err, std::chrono::milliseconds(0)), 0) << err.str();

        for (const char* gone : {"tovimar", "tovimar-app", "install.json", "docks-step1.json",
                                 ".pim-update", "tovimar.new", "tovimar.old"}) {
            EXPECT_FALSE(path_exists_no_follow(tree.app + "/" + gone)) << gone;
        }
        // Files shipped with a release and files made by the user stay alike; both are outside
        // what the role removes.
        for (const char* kept :
             {"README.txt", "help.html", "portable.flag", "themes/mine.toml", "my-notes.txt"}) {
            EXPECT_EQ(read_text(tree.app + "/" + kept), kept);
        }
        EXPECT_EQ(path_exists_no_follow(tree.app + "/Data/app-settings.json"), !remove_data);
        EXPECT_FALSE(path_exists_no_follow(tree.menu_entry()));
        EXPECT_FALSE(path_exists_no_follow(tree.icon()));
        // The edited desktop entry stays although the menu entry and icon made by the same
        // registration are gone.
        EXPECT_EQ(read_text(tree.desktop_entry()), "[Desktop Entry]\nName=Mine\n");
        // The registration file is still readable afterwards; its install folder is cleared rather
        // than the file deleted.
        const Result<RegistrationRecord> registration = read_registration();
        ASSERT_TRUE(registration);
        EXPECT_EQ(registration->install_dir, "");
        EXPECT_FALSE(registration->has_uninstall_entry);
    }
}

TEST(Uninstall, AFolderLeftEmptyGoesToo) {
    InstallTree tree;
    tree.write("tovimar", "x");
    tree.write("Data/session.json", "{}");
    std::ostringstream err;
    ASSERT_EQ(run_register_install(err), 0) << err.str();
    // With the user data removed as well, nothing remains inside, so the folder itself must go.
    // The README and notes in the previous test would have kept it.
    ASSERT_EQ(run_uninstall(true, err, std::chrono::milliseconds(0)), 0) << err.str();
    EXPECT_FALSE(path_exists_no_follow(tree.app));
}

TEST(Uninstall, AnotherInstallationsRegistrationAndEntriesStay) {
    InstallTree other("other");
    std::ostringstream err;
    ASSERT_EQ(run_register_install(err), 0);
    // From here the running program appears to live in another folder, while registration and
    // entries still name the first one. Uninstalling succeeds but may not touch what it does not
    // own.
    override_exe_path_for_tests(other.home.root / "mine/tovimar");
    fs::create_directories(other.home.root / "mine");
    ASSERT_EQ(run_uninstall(false, err, std::chrono::milliseconds(0)), 0) << err.str();
    EXPECT_EQ(read_registration()->install_dir, other.app);
    EXPECT_TRUE(path_exists_no_follow(other.menu_entry()));
}

TEST(Uninstall, AMountInsideDataFailsAndKeepsTheFolder) {
    InstallTree tree;
    lay_out_installation(tree);
    fs::create_directories(tree.app + "/Data/mnt");
    // A mounted file system cannot be deleted through its mount point, which gives a dependable
    // removal failure even for root.
    if (::mount("tmpfs", (tree.app + "/Data/mnt").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    std::ostringstream err;
    // EXPECT lets the test continue to the umount below even when the result is wrong; a mount
    // left behind would block deletion of the temporary tree.
    EXPECT_EQ(run_uninstall(true, err, std::chrono::milliseconds(0)), 1);
    ::umount((tree.app + "/Data/mnt").c_str());
    EXPECT_TRUE(err.str().starts_with("uninstall failed: ")) << err.str();
    EXPECT_NE(err.str().find("Device or resource busy"), std::string::npos) << err.str();
    // The program file survives because the data folder is removed before it. A failed uninstall
    // thus leaves an installation that can still start and be uninstalled again.
    EXPECT_EQ(read_text(tree.app + "/tovimar"), "tovimar") << "nothing after the failure runs";
    EXPECT_TRUE(path_exists_no_follow(tree.menu_entry()));
}

TEST(Uninstall, WaitsForARunningInstanceAndGivesUpWhenItStays) {
    InstallTree tree;
    tree.write("tovimar", "x");
    fs::create_directories(tree.home.root / "runtime/tovimar");
    ::chmod((tree.home.root / "runtime/tovimar").c_str(), 0700);
    // The test itself plays the running instance: First confirms that it got the lock, and the
    // attempt is held in a variable while uninstall waits.
    const InstanceLockAttempt running = try_instance_lock(tree.home.root / "runtime/tovimar");
    ASSERT_EQ(running.claim, InstanceClaim::First);
    std::ostringstream err;
    // The lock is not released within the 300 ms, so the role gives up before removing anything
    // checked here.
    EXPECT_EQ(run_uninstall(false, err, std::chrono::milliseconds(300)), 1);
    EXPECT_EQ(err.str(), "uninstall failed: Tovimar is still running\n");
    EXPECT_TRUE(path_exists_no_follow(tree.app + "/tovimar"));
}

TEST(FinishRelocate, RegistersTheMovedCopyAndLeavesTheNotice) {
    InstallTree tree;
    // Copied by hand: the record still names the old folder.
    const InstallManifest copied = new_install_manifest(InstallLayout::Portable, "/old \"place\"");
    ASSERT_TRUE(write_install_json(tree.app + "/install.json", copied));
    std::ostringstream err;
    // An empty result means that the role gives no exit code, unlike the other two roles.
    EXPECT_EQ(run_finish_relocate("/old \"place\"", err), std::nullopt) << err.str();
    EXPECT_STREQ(std::getenv("PIM_RELOCATE_FROM"), "/old \"place\"");
    EXPECT_EQ(read_registration()->install_dir, tree.app);
    // The move keeps the identity: the install id is the copied one, while the folder in record
    // and registration becomes the current one.
    EXPECT_EQ(read_registration()->install_id, copied.install_id);
    EXPECT_EQ(load_install_manifest()->install_dir, tree.app);
    EXPECT_TRUE(path_exists_no_follow(tree.menu_entry()));
}

TEST(FinishRelocate, WithoutARecordNothingIsRegistered) {
    InstallTree tree;
    std::ostringstream err;
    // A missing record is no error. The old folder is still passed on through the environment, but
    // no record is invented to register.
    EXPECT_EQ(run_finish_relocate("/old", err), std::nullopt);
    EXPECT_STREQ(std::getenv("PIM_RELOCATE_FROM"), "/old");
    EXPECT_FALSE(path_exists_no_follow(*registration_record_path()));
    EXPECT_FALSE(path_exists_no_follow(tree.menu_entry()));
}

}  // namespace
}  // namespace tovimar
