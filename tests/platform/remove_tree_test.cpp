/*
 * Builds small trees in a temporary folder and checks what remove_path_no_follow takes away and
 * what it leaves. Links go as entries of their own and are not followed. A file system mounted
 * inside the tree stays untouched while its neighbours are removed, and the call then reports an
 * error with an errno value.
 */
#include "platform/remove_tree.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

TEST(RemoveTree, RemovesTreesButNeverWhatLinksPointAt) {
    TempDir dir;
    dir.write("keep/precious.txt", "keep me");
    dir.write("tree/a/b/c.txt", "c");
    dir.write("tree/top.txt", "t");
    fs::create_directory_symlink(dir / "keep", dir / "tree/a/to-keep");
    fs::create_symlink(dir / "keep/precious.txt", dir / "tree/file-link");
    fs::create_directory_symlink(dir / "keep", dir / "link-given");
    // Opening a pipe for reading waits for a writer, so a removal that opened it that way would
    // hang here.
    ASSERT_EQ(::mkfifo((dir / "tree/pipe").c_str(), 0600), 0);

    ASSERT_TRUE(remove_path_no_follow(dir / "tree"));
    ASSERT_TRUE(remove_path_no_follow(dir / "link-given"));
    // symlink_status looks at the name itself. Following it would report a leftover link with a
    // missing target as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tree")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link-given")));
    EXPECT_EQ(read_text(dir / "keep/precious.txt"), "keep me");
}

TEST(RemoveTree, FilesAndMissingPaths) {
    TempDir dir;
    dir.write("file.txt", "x");
    EXPECT_TRUE(remove_path_no_follow(dir / "file.txt"));
    const Status missing = remove_path_no_follow(dir / "file.txt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
}

TEST(RemoveTree, NeverEntersAnotherMountedFileSystem) {
    TempDir dir;
    dir.write("tree/before.txt", "b");
    fs::create_directories(dir / "tree/mnt");
    if (::mount("tmpfs", (dir / "tree/mnt").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    dir.write("tree/mnt/on-other.txt", "other");
    const Status removed = remove_path_no_follow(dir / "tree");
    ASSERT_FALSE(removed);
    // EBUSY is what the system answers when asked to remove a mount point.
    EXPECT_EQ(removed.error().code, EBUSY);
    EXPECT_EQ(read_text(dir / "tree/mnt/on-other.txt"), "other");
    EXPECT_FALSE(fs::exists(dir / "tree/before.txt")) << "the rest is still removed";
    ::umount((dir / "tree/mnt").c_str());
}

}  // namespace
}  // namespace tovimar
