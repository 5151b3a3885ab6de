#include "ops/compress_zip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ops/archive_jobs.h"
#include "platform/fs.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

TEST(CompressZip, ItemsAtTheRootFoldersWithTheirTreeLinksAsLinks) {
    if (!testing::have_program("unzip")) GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    dir.write("a.txt", std::string(5000, 'a'));
    dir.write("folder/sub/b.txt", "b");
    ASSERT_EQ(::symlink("/etc/passwd", (dir / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "folder/pipe").c_str(), 0600), 0);
    const std::string zip = dir / "out/x.zip";
    ASSERT_TRUE(create_dirs(dir / "out"));
    Status done = compress_to_zip({dir / "a.txt", dir / "folder", dir / "link"}, zip);
    ASSERT_FALSE(done);  // the FIFO was skipped and named
    EXPECT_EQ(done.error().message, "unsupported entry type: " + dir / "folder/pipe");

    EXPECT_EQ(testing::run_argv({"unzip", "-tq", zip}), 0);
    const std::string listing = testing::capture_argv({"zipinfo", "-1", zip});
    EXPECT_EQ(listing, "a.txt\nfolder/\nfolder/sub/\nfolder/sub/b.txt\nlink\n");
    const std::string long_listing = testing::capture_argv({"zipinfo", "-l", zip, "link"});
    EXPECT_NE(long_listing.find("lrwx"), std::string::npos) << long_listing;
    EXPECT_EQ(testing::capture_argv({"unzip", "-p", zip, "folder/sub/b.txt"}), "b");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "x.zip\n");
}

TEST(CompressZip, NeverReplacesTheTarget) {
    TempDir dir;
    dir.write("a.txt", "a");
    const std::string zip = dir.write("x.zip", "mine");
    Status done = compress_to_zip({dir / "a.txt"}, zip);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "target already exists: " + zip);
    EXPECT_EQ(read_text(zip), "mine");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir.path()}), "a.txt\nx.zip\n");
}

TEST(CompressZip, AMissingItemLeavesNoPartialArchive) {
    TempDir dir;
    dir.write("a.txt", "a");
    Status done = compress_to_zip({dir / "a.txt", dir / "gone"}, dir / "x.zip");
    ASSERT_FALSE(done);
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir.path()}), "a.txt\n");
}

TEST(CompressJob, SendsOneAnswer) {
    TempDir dir;
    dir.write("a.txt", "a");
    auto channel = start_compress_thread({dir / "a.txt"}, dir / "a.zip");
    std::optional<Status> answer = channel->recv();
    ASSERT_TRUE(answer && *answer);
    EXPECT_FALSE(channel->recv());
    EXPECT_TRUE(path_exists_no_follow(dir / "a.zip"));
}

}  // namespace
}  // namespace tovimar
