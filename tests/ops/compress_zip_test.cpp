#include "ops/compress_zip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "ops/archive_jobs.h"
#include "ops/libarchive_text.h"
#include "ops/zip_reader.h"
#include "platform/fs.h"
#include "support/fuse_file_mount.h"
#include "support/mounted_volume_test.h"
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
    const std::string zip = dir / "out/x.zip";
    ASSERT_TRUE(create_dirs(dir / "out"));
    Status done = compress_to_zip({dir / "a.txt", dir / "folder", dir / "link"}, zip);
    ASSERT_TRUE(done) << done.error().message;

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

TEST(CompressZip, AFailedItemLeavesNoArchiveUnderAnyName) {
    struct Case {
        const char* what;
        std::string item;  // below the items folder
        std::string error;
    };
    const Case cases[] = {
        {"missing item", "gone", "cannot read"},
        {"fifo in a folder", "folder", "unsupported entry type: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("items/a.txt", std::string(300000, 'a'));
        dir.write("items/folder/b.txt", "b");
        ASSERT_EQ(::mkfifo((dir / "items/folder/pipe").c_str(), 0600), 0);
        ASSERT_TRUE(create_dirs(dir / "out"));
        Status done = compress_to_zip({dir / "items/a.txt", dir / ("items/" + c.item)}, dir / "out/x.zip");
        ASSERT_FALSE(done);
        EXPECT_NE(done.error().message.find(c.error), std::string::npos) << done.error().message;
        EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "");
    }
}

TEST(CompressJob, AReadErrorFailsNamingTheFileAndLeavesNoArchive) {
    const std::string why = testing::fuse_file_unavailable_reason();
    if (!why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        uint64_t fail_from;
    };
    const Case cases[] = {{"at its first byte", 0}, {"after the first MiB went in", 1u << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("items/a.txt", std::string(300000, 'a'));
        dir.write("items/z.txt", "z");
        ASSERT_TRUE(create_dirs(dir / "items/disk"));
        ASSERT_TRUE(create_dirs(dir / "out"));
        testing::FuseFileMount failing(dir / "items/disk", "failing.bin", 3u << 20,
                                       {"--fail-from", std::to_string(c.fail_from)});
        ASSERT_TRUE(failing.mounted());

        auto channel = start_compress_thread({dir / "items"}, dir / "out/items.zip");
        std::optional<Status> answer = channel->recv();
        ASSERT_TRUE(answer);
        ASSERT_FALSE(*answer);
        EXPECT_EQ(answer->error().message,
                  "cannot read: Input/output error (" + failing.file() + ")");
        EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "");
    }
}

TEST(CompressZip, NamesKeepTheirBytesWhateverTheLocale) {
    if (!testing::have_program("unzip")) GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    const std::string latin1 = "caf\xE9.txt";
    const std::string utf8 = "\xD0\xBC\xD0\xB8\xD1\x80.txt";
    dir.write("items/" + latin1, "latin");
    dir.write("items/" + utf8, "utf8");
    const std::string zip = dir / "x.zip";
    {
        const ThreadLocaleForNames started_under_c(kByteNames);
        ASSERT_TRUE(compress_to_zip({dir / "items"}, zip));
    }
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(zip);
    ASSERT_TRUE(read) << read.error().message;
    std::map<std::string, bool> flagged;
    for (const ArchiveEntry& entry : *read) flagged[entry.name] = (entry.flags & 0x800) != 0;
    const std::map<std::string, bool> expected = {
        {"items/", false}, {"items/" + latin1, false}, {"items/" + utf8, true}};
    EXPECT_EQ(flagged, expected);

    ASSERT_TRUE(create_dirs(dir / "unzipped"));
    ASSERT_EQ(testing::run_argv({"unzip", "-q", zip, "-d", dir / "unzipped"}), 0);
    EXPECT_EQ(read_text(dir / "unzipped/items/" + latin1), "latin");
    EXPECT_EQ(read_text(dir / "unzipped/items/" + utf8), "utf8");
}

class CompressOntoSmallVolume : public testing::MountedVolumeTest {
protected:
    CompressOntoSmallVolume() : MountedVolumeTest("ext4") {}
};

TEST_F(CompressOntoSmallVolume, AFullDiskLeavesNoArchiveAndSaysSo) {
    testing::ScratchVolume& volume = fresh_volume(16u << 20);
    ASSERT_TRUE(volume.mounted());
    std::string noise(24u << 20, '\0');  // does not deflate: more than the volume holds
    uint32_t x = 1;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const std::string item = dir_.write("noise.bin", noise);
    const std::string disk = volume.mount_point();
    const std::string before = testing::capture_argv({"ls", "-A", disk});
    const std::string zip = disk + "/x.zip";
    Status done = compress_to_zip({item}, zip);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "cannot write: No space left on device (" + zip + ")");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", disk}), before);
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
