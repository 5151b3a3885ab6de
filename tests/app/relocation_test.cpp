/*
 * Covers moving an installation to another folder at three levels: the check of the picked target,
 * the copy with its new record and registration, and the polled task that copies, gives up the
 * instance lock and starts the new copy. lay_out fills a temporary tree with a small installation
 * whose program is a script that leaves a trace of its start. Task tests go through
 * move_holding_the_lock, which claims the process-wide lock before the task begins, so each of
 * them has to end with that lock free again.
 */
#include "app/relocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "app/install_record.h"
#include "app/relocation_task.h"
#include "platform/fs.h"
#include "platform/registration.h"
#include "platform/single_instance.h"
#include "support/install_tree.h"
#include "support/other_fs.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::InstallTree;
using testing::read_text;

// An installation whose `tovimar` records how it was started.
void lay_out(const InstallTree& tree) {
    // The script prints its own path, its arguments and its working folder into a .tmp file and
    // renames that at the end. A reader waiting for `started` thus finds either no file or the
    // full text.
    const std::string record = tree.home.root / "started";
    tree.write("tovimar", "#!/bin/sh\n{ printf '%s\\n' \"$0\" \"$@\"; pwd; } > '" + record +
                              ".tmp' && mv '" + record + ".tmp' '" + record + "'\n");
    ::chmod((tree.app + "/tovimar").c_str(), 0755);
    tree.write("tovimar-app", "full program");
    tree.write("Data/app-settings.json", "{}");
    // One link is relative and stays inside Data, the other leads out of the installation. A copy
    // that followed links would duplicate the settings file and pull in the whole of /etc.
    fs::create_symlink("app-settings.json", tree.app + "/Data/link-to-settings");
    fs::create_symlink("/etc", tree.app + "/Data/link-to-folder");
}

TEST(Relocation, RefusesTheSameFolderAFamilyMemberAndATakenTarget) {
    InstallTree tree("home-of/app");
    // The alias is a second way to the same parent, so a check that compares paths as plain text
    // would miss the cases that use it.
    fs::create_symlink(tree.home.root / "home-of", tree.home.root / "alias");
    for (const char* name : {"tovimar", "install.json", "Data"}) {
        fs::create_directories(tree.home.root / (std::string("taken-") + name));
        // Each name becomes a folder with a file in it, even `tovimar` and `install.json`: what
        // already bears the name blocks the target, whatever its kind.
        tree.home.root.write(std::string("taken-") + name + "/" + name + "/x", "x");
    }
    // Picked paths must be resolved before they are compared. For example alias/app/../app/x goes
    // through the link to home-of/app, up, and down again to home-of/app/x, which is a child of
    // the current folder.
    const struct {
        std::string picked;
        std::string error;
    } cases[] = {
        {tree.app, "target directory is the same as the current install directory"},
        {tree.app + "/", "target directory is the same as the current install directory"},
        {tree.home.root / "alias/app", "target directory is the same as the current install directory"},
        {tree.app + "/sub/deeper", "cannot move into a child or parent of the current directory"},
        {tree.home.root / "home-of", "cannot move into a child or parent of the current directory"},
        {tree.home.root / "alias", "cannot move into a child or parent of the current directory"},
        {tree.home.root / "alias/app/../app/x", "cannot move into a child or parent of the current directory"},
        {tree.home.root / "taken-tovimar", "target already exists: " + (tree.home.root / "taken-tovimar/tovimar")},
        {tree.home.root / "taken-install.json", "target already exists: " + (tree.home.root / "taken-install.json/install.json")},
        {tree.home.root / "taken-Data", "target already exists: " + (tree.home.root / "taken-Data/Data")},
    };
    for (const auto& c : cases) {
        const Result<RelocationFolders> checked = check_relocation(tree.app, c.picked);
        ASSERT_FALSE(checked) << c.picked;
        EXPECT_EQ(checked.error().message, c.error) << c.picked;
    }
    // This folder neither contains home-of/app nor lies in it, and it does not exist yet, so it is
    // accepted.
    EXPECT_TRUE(check_relocation(tree.app, tree.home.root / "home-of-app-2"));
    EXPECT_EQ(check_relocation(std::nullopt, "/x").error().message,
              "cannot locate current install directory");
}

TEST(Relocation, CopiesTheInstallationKeepingItsIdAndLinks) {
    InstallTree tree;
    lay_out(tree);
    // The flag contradicts the record written below, which says Installed. The copy has to carry
    // the flag over like any other file and still take its layout from the record.
    tree.write("portable.flag", "");
    const InstallManifest old = new_install_manifest(InstallLayout::Installed, tree.app);
    ASSERT_TRUE(write_install_record(old));
    RelocationProgress progress;
    // Neither level of this path exists yet, so the copy must create both, and the blank checks
    // that the name survives unquoted use.
    const std::string target = tree.home.root / "new place/inner";
    const Result<RelocationFolders> moved = copy_installation(tree.app, target, nullptr, progress);
    ASSERT_TRUE(moved) << moved.error().message;
    EXPECT_EQ(moved->target, target);
    EXPECT_EQ(read_text(target + "/tovimar-app"), "full program");
    EXPECT_TRUE(path_exists_no_follow(target + "/portable.flag"));
    EXPECT_EQ(fs::read_symlink(target + "/Data/link-to-settings"), "app-settings.json");
    EXPECT_EQ(fs::read_symlink(target + "/Data/link-to-folder"), "/etc");
    // Without this line, a progress that was never counted would pass the next one as 0 of 0.
    EXPECT_GT(progress.total.load(), 0u);
    EXPECT_EQ(progress.done.load(), progress.total.load());

    const std::optional<InstallManifest> record =
        parse_install_manifest(read_text(target + "/install.json"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->install_id, old.install_id);
    EXPECT_EQ(record->layout, InstallLayout::Installed);
    EXPECT_EQ(record->install_dir, target);
    // The registration already points at the new folder while the record in the old one still
    // describes the old place, so the old copy stays usable until the new one takes over.
    EXPECT_EQ(read_registration()->install_dir, target);
    EXPECT_EQ(load_install_manifest(), old) << "the current record is not touched";
}

TEST(Relocation, WithoutRecordOrFlagTheCopyIsPortableWithAFreshId) {
    InstallTree tree;
    lay_out(tree);
    RelocationProgress progress;
    const std::string target = tree.home.root / "elsewhere";
    ASSERT_TRUE(copy_installation(tree.app, target, nullptr, progress));
    EXPECT_FALSE(path_exists_no_follow(target + "/portable.flag"));
    const std::optional<InstallManifest> record =
        parse_install_manifest(read_text(target + "/install.json"));
    ASSERT_TRUE(record);
    // With neither source to go by, the layout falls back to Portable, and it is written in the
    // record alone; no flag file is invented.
    EXPECT_EQ(record->layout, InstallLayout::Portable);
    EXPECT_EQ(record->install_id.size(), 16u);
}

TEST(Relocation, AFailedCopyTakesBackWhatItMade) {
    const struct {
        std::string what;
        std::string error_start;
    } cases[] = {{"no tovimar", "copy exe failed: "}, {"socket in Data", "cannot copy a socket"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallTree tree("app", "tovimar-app");
        lay_out(tree);
        if (c.what == "no tovimar") fs::remove(tree.app + "/tovimar");
        if (c.what == "socket in Data") {
            // A socket has no contents to copy, so the run breaks off inside Data and leaves a
            // partly filled target to clear up.
            ASSERT_TRUE(testing::make_socket_file(tree.app + "/Data/sock"));
        }
        RelocationProgress progress;
        const std::string target = tree.home.root / "target";
        const Result<RelocationFolders> moved =
            copy_installation(tree.app, target, nullptr, progress);
        ASSERT_FALSE(moved);
        EXPECT_TRUE(moved.error().message.starts_with(c.error_start)) << moved.error().message;
        // The target folder itself stays, as is_empty would throw on a missing path. It has to be
        // empty because check_relocation refuses a folder that already holds `tovimar`,
        // `install.json` or `Data`.
        EXPECT_TRUE(fs::is_empty(target)) << "a retry into the same folder is not refused";
        EXPECT_FALSE(path_exists_no_follow(*registration_record_path()));
    }
}

// The task on a workspace state without window: the copy's answer is polled until it comes.
RelocationEnd run_task(WorkspaceState& state, RelocationTask task) {
    // The wait is 600 rounds of 50 ms, about 30 seconds. Running as the result then means that
    // time ran out.
    for (int i = 0; i < 600; ++i) {
        const RelocationEnd end = poll_relocation_task(state, task, {});
        if (end != RelocationEnd::Running) return end;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return RelocationEnd::Running;
}

// Holds the instance lock as a running window does, then moves to "moved".
RelocationEnd move_holding_the_lock(const InstallTree& tree, WorkspaceState& state) {
    EXPECT_EQ(claim_single_instance(), InstanceClaim::First);
    std::optional<RelocationTask> task = begin_relocation_task(state, tree.home.root / "moved");
    // A task that could not begin is also reported as Running, which no caller expects, so the
    // test fails without reading an empty optional.
    return task ? run_task(state, *task) : RelocationEnd::Running;
}

TEST(RelocationTask, StartsTheNewCopyAfterLettingTheLockGo) {
    InstallTree tree;
    lay_out(tree);
    WorkspaceState state;
    EXPECT_EQ(move_holding_the_lock(tree, state), RelocationEnd::Started);
    EXPECT_FALSE(single_instance_held());
    const std::string target = tree.home.root / "moved";
    // The new program runs as a process of its own, so its trace has to be waited for. It shows
    // the path it was started by, the single argument naming the old folder, and the new folder as
    // its working directory.
    EXPECT_EQ(testing::wait_for_file(tree.home.root / "started"),
              target + "/tovimar\n--finish-relocate=" + tree.app + "\n" + target + "\n");
    EXPECT_EQ(state.notes.status_message(),
              "Install copied to: " + target +
                  "\nClose this window and use Tovimar from the new location. The old directory "
                  "can be deleted manually: " +
                  tree.app);
}

TEST(RelocationTask, AFailedStartKeepsThisProcessRunningWithItsLock) {
    InstallTree tree;
    lay_out(tree);
    ::chmod((tree.app + "/tovimar").c_str(), 0644);  // the copy cannot be started
    WorkspaceState state;
    // The copy keeps mode 0644, so starting it fails with a permission error although every file
    // arrived intact.
    EXPECT_EQ(move_holding_the_lock(tree, state), RelocationEnd::Failed);
    EXPECT_TRUE(single_instance_held());
    const std::string& status = state.notes.status_message();
    // Only the two ends of the message are compared; the wording between them is left open.
    EXPECT_TRUE(status.starts_with("failed to start from the new location: ")) << status;
    EXPECT_TRUE(status.ends_with("Permission denied")) << status;
    // A later test in the same process needs First from its own claim.
    release_single_instance();
}

}  // namespace
}  // namespace tovimar
