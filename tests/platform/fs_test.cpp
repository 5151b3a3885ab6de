/*
 * Checks the file helpers against real files, each test working in its own TempDir. What
 * atomic_write leaves behind is judged with stat, read_text and a directory listing, so the helper
 * does not vouch for itself. Failures are provoked through the file system: a folder or a file in
 * the way, a missing path, a size limit. Successful calls and refused ones are told apart by the
 * truth value of the result, and for links also by the error code.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

TEST(AtomicWrite, ReplacesWholeAndKeepsTheMode) {
    TempDir dir;
    const std::string path = dir.write("s.json", "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(atomic_write(path, "new content"));
    EXPECT_EQ(read_text(path), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. 0640 differs from the 0600 that the fresh file gets
    // below, so a replacement that lost the old mode would show here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(atomic_write(dir / "fresh.json", "x"));
    ASSERT_EQ(::stat((dir / "fresh.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, FailureLeavesTheOldContentAndNoTempFile) {
    TempDir dir;
    const std::string path = dir.write("box/s.json", "old");
    // A folder standing where the file should go makes the final rename fail.
    std::filesystem::create_directories(dir / "box/target");
    dir.write("box/target/keep", "x");
    EXPECT_FALSE(atomic_write(dir / "box/target", "new"));
    EXPECT_EQ(read_text(path), "old");
    // The folder itself replaced by a file: nothing can be written there.
    dir.write("gone", "a file");
    EXPECT_FALSE(atomic_write(dir / "gone/s.json", "new"));
    // The iterator leaves out only . and .., so a hidden temporary file left beside target would
    // raise the count to 3.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "box")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "only s.json and target remain";
}

TEST(CreateDirs, MakesParentsAndRefusesAFileInTheWay) {
    TempDir dir;
    ASSERT_TRUE(create_dirs(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(create_dirs(dir / "a/b"));
    dir.write("f", "x");
    EXPECT_FALSE(create_dirs(dir / "f/g"));
}

TEST(ReadWholeFile, BoundsAndKinds) {
    TempDir dir;
    const std::string path = dir.write("t", "hello");
    EXPECT_EQ(*read_whole_file(path), "hello");
    // The content has 5 bytes and the limit is 3: the read is refused, not cut to "hel".
    EXPECT_FALSE(read_whole_file(path, 3));
    EXPECT_FALSE(read_whole_file(dir.path()));
    EXPECT_FALSE(read_whole_file(dir / "missing"));
}

TEST(ReadSymlink, WholeTargetsAndTheSystemText) {
    TempDir dir;
    // 300 + 1 + 200 gives 501 bytes. symlink stores the text without looking it up, so the target
    // need not exist.
    const std::string long_target = std::string(300, 'x') + "/" + std::string(200, 'y');
    for (const std::string& target :
         {std::string("file.txt"), std::string("../a/b"), long_target}) {
        const std::string link = dir / "link";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        const Result<std::string> read = read_symlink(link);
        ASSERT_TRUE(read);
        EXPECT_EQ(read.value(), target);
    }
    // A regular file is no link, which the system reports as EINVAL.
    const Result<std::string> plain = read_symlink(dir.write("plain", ""));
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error().message, "Invalid argument");
    EXPECT_EQ(plain.error().code, EINVAL);
    EXPECT_EQ(read_symlink(dir / "missing").error().code, ENOENT);
}

}  // namespace
}  // namespace tovimar
