#include "platform/copy_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

TEST(CopyDirRecursive, CopiesNestedTreesAndReplacesFiles) {
    TempDir dir;
    dir.write("src/a.txt", "A");
    dir.write("src/deep/er/b.txt", "B");
    dir.write("dst/a.txt", "old A");
    ASSERT_TRUE(copy_dir_recursive(dir / "src", dir / "dst"));
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "A");
    EXPECT_EQ(read_text(dir / "dst/deep/er/b.txt"), "B");
}

TEST(CopyDirRecursive, LinksStayLinksAndFifosAreNeverOpened) {
    TempDir dir;
    dir.write("elsewhere/big.txt", "not to be copied through the link");
    fs::create_directories(dir / "src");
    fs::create_directory_symlink(dir / "elsewhere", dir / "src/to-folder");
    ASSERT_EQ(::mkfifo((dir / "src/pipe").c_str(), 0644), 0);
    ASSERT_TRUE(copy_dir_recursive(dir / "src", dir / "dst"));
    EXPECT_TRUE(fs::is_symlink(dir / "dst/to-folder"));
    EXPECT_EQ(fs::read_symlink(dir / "dst/to-folder"), dir / "elsewhere");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "dst/pipe")));
}

TEST(CopyDirRecursive, MissingSourceMakesTheTargetThenFails) {
    TempDir dir;
    EXPECT_FALSE(copy_dir_recursive(dir / "nope", dir / "made/here"));
    EXPECT_TRUE(fs::is_directory(dir / "made/here"));
}

TEST(CopyEntryReplacing, KeepsModeAndRefusesSockets) {
    TempDir dir;
    const std::string source = dir.write("run.sh", "#!/bin/sh\n");
    ::chmod(source.c_str(), 0751);
    ASSERT_TRUE(copy_entry_replacing(source, dir / "copy.sh"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "copy.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    EXPECT_FALSE(copy_entry_replacing("/dev/null", dir / "null"));
    EXPECT_FALSE(fs::exists(dir / "null"));
}

}  // namespace
}  // namespace tovimar
