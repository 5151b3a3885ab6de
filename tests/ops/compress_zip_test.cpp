/*
 * Packs files, folders and links into a ZIP and checks the result with other tools, with the
 * program's own reader and by comparing the extracted trees. Some tests call compress_to_zip
 * directly, others start the job on a thread and wait for its Status on a channel. The failure
 * tests share one rule: whatever stops the work, the output folder must look as it did before,
 * with neither an archive nor a temporary file in it. Tests that need an outside program or a FUSE
 * mount skip themselves where it is not available.
 */
#include "ops/compress_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "ops/archive_jobs.h"
#include "ops/extract_archive.h"
#include "ops/libarchive_text.h"
#include "ops/zip_reader.h"
#include "ops/zip_format.h"
#include "platform/fs.h"
#include "platform/unique_fd.h"
#include "support/fuse_file_mount.h"
#include "support/mounted_volume_test.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;
namespace fs = std::filesystem;

// Bytes that do not deflate.
std::string noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        // A linear congruential step; unsigned overflow wraps, which is the intended modulus of
        // 2^32. The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Text that deflates, never repeating exactly within a piece.
std::string text(size_t size) {
    std::string out;
    for (size_t line = 0; out.size() < size; ++line) {
        out += "line " + std::to_string(line * 7919 % 100003) + " of the archive test\n";
    }
    // The loop stops at or past the size, so the last line is cut to make the length exact.
    out.resize(size);
    return out;
}

// Every file, folder and link below `original` is in `copy` with the same bytes or target.
void expect_same_tree(const std::string& original, const std::string& copy) {
    // Counts the visited items: an empty original would run no checks at all and must not pass for
    // a match. The walk covers the original only, so extra items in the copy go unnoticed.
    size_t seen = 0;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(original)) {
        const std::string relative = item.path().lexically_relative(original).string();
        SCOPED_TRACE(relative);
        const fs::path there = fs::path(copy) / relative;
        ++seen;
        // Links are tested first because is_directory follows them: a link to a folder would
        // otherwise be compared as a folder.
        if (item.is_symlink()) {
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(there)));
            EXPECT_EQ(fs::read_symlink(there), fs::read_symlink(item.path()));
        } else if (item.is_directory()) {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(there)));
        } else {
            // Comparing inside EXPECT_TRUE keeps megabytes of file content out of the failure
            // message, which EXPECT_EQ would print.
            EXPECT_TRUE(read_text(there.string()) == read_text(item.path().string()));
        }
    }
    EXPECT_GT(seen, 0u);
}

TEST(CompressZip, ItemsAtTheRootFoldersWithTheirTreeLinksAsLinks) {
    if (!testing::have_program("unzip")) GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    dir.write("a.txt", std::string(5000, 'a'));
    dir.write("folder/sub/b.txt", "b");
    // The target lies outside the packed items, so an archive that followed the link would hold
    // the contents of that file instead of the link.
    ASSERT_EQ(::symlink("/etc/passwd", (dir / "link").c_str()), 0);
    const std::string zip = dir / "out/x.zip";
    // The archive gets a folder of its own, so that the listing at the end shows whatever the work
    // left beside it.
    ASSERT_TRUE(create_dirs(dir / "out"));
    Status done = compress_to_zip({dir / "a.txt", dir / "folder", dir / "link"}, zip);
    ASSERT_TRUE(done) << done.error().message;

    EXPECT_EQ(testing::run_argv({"unzip", "-tq", zip}), 0);
    const std::string listing = testing::capture_argv({"zipinfo", "-1", zip});
    // Items sit at the root under their own names, without the temp folder's path. A folder has an
    // entry of its own, ending in a slash, ahead of what it contains.
    EXPECT_EQ(listing, "a.txt\nfolder/\nfolder/sub/\nfolder/sub/b.txt\nlink\n");
    const std::string long_listing = testing::capture_argv({"zipinfo", "-l", zip, "link"});
    // The leading l of the mode is how zipinfo shows a symbolic link; a regular file would begin
    // with a dash.
    EXPECT_NE(long_listing.find("lrwx"), std::string::npos) << long_listing;
    EXPECT_EQ(testing::capture_argv({"unzip", "-p", zip, "folder/sub/b.txt"}), "b");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "x.zip\n");
}

TEST(CompressZip, OtherToolsAndOurReaderGetBackEveryEntryByteForByte) {
    for (const char* program : {"unzip", "bsdtar"}) {
        if (!testing::have_program(program)) GTEST_SKIP() << program << " is not installed";
    }
    TempDir dir;
    // A lone 0xE9 followed by a dot is not valid UTF-8, so this name can only survive as raw
    // bytes.
    const std::string latin1 = "caf\xE9.txt";
    const std::string utf8 = "\xD0\xBC\xD0\xB8\xD1\x80.txt";
    struct File {
        std::string name;
        std::string content;
        // The method expected in the archive. It is stored where deflating would not make the
        // content smaller, as with noise, an empty file or a few bytes.
        uint16_t method;
    };
    // Around and across the size a worker deflates whole, and larger files that deflate in
    // pieces, one of them ending mid-piece.
    const File files[] = {
        {"empty.txt", "", kZipStored},
        {"notes.txt", text(5000), kZipDeflated},
        {"noise.bin", noise(300000, 1), kZipStored},
        {"whole.txt", text(1u << 20), kZipDeflated},
        {"big-text.log", text((3u << 20) + 12345), kZipDeflated},
        {"big-noise.bin", noise((2u << 20) + 77, 2), kZipStored},
        {latin1, "latin", kZipStored},
        {utf8, "utf8", kZipStored},
        {"sub/deeper/x.txt", "x", kZipStored},
    };
    for (const File& file : files) dir.write("items/" + file.name, file.content);
    // Nothing lies below this folder, so it reaches the copies only if it has an entry itself.
    ASSERT_TRUE(create_dirs(dir / "items/empty-folder"));
    ASSERT_EQ(::symlink("notes.txt", (dir / "items/link").c_str()), 0);
    const std::string zip = dir / "x.zip";
    CompressProgress progress;
    Status done = compress_to_zip({dir / "items"}, zip, nullptr, &progress);
    ASSERT_TRUE(done) << done.error().message;

    EXPECT_EQ(testing::run_argv({"unzip", "-tqq", zip}), 0);
    // Entries come in byte order within a folder: '-' (0x2D) sorts before '.' (0x2E), so
    // empty-folder/ precedes empty.txt, and the name starting with 0xD0 comes after the ASCII
    // ones.
    const std::vector<std::string> names = {"items/",
                                            "items/big-noise.bin",
                                            "items/big-text.log",
                                            "items/caf\xE9.txt",
                                            "items/empty-folder/",
                                            "items/empty.txt",
                                            "items/link",
                                            "items/noise.bin",
                                            "items/notes.txt",
                                            "items/sub/",
                                            "items/sub/deeper/",
                                            "items/sub/deeper/x.txt",
                                            "items/whole.txt",
                                            "items/" + utf8};
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    EXPECT_EQ(testing::capture_argv({"unzip", "-Z1", zip}), listing);

    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(zip);
    ASSERT_TRUE(read) << read.error().message;
    // The map holds pointers into the vector inside read, so that vector must stay alive and
    // unchanged while the map is used.
    std::map<std::string, const ArchiveEntry*> by_name;
    for (const ArchiveEntry& entry : *read) by_name[entry.name] = &entry;
    ASSERT_EQ(by_name.size(), names.size());
    uint64_t bytes = 0;
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        // operator[] adds a null pointer for a name that is not there, which the next assertion
        // catches before it is dereferenced.
        const ArchiveEntry* entry = by_name["items/" + file.name];
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->size, file.content.size());
        EXPECT_EQ(entry->method, file.method);
        bytes += file.content.size();
    }
    // Only the contents of regular files count as bytes; folders and the link add nothing. The
    // entry count does include them: 9 files, 4 folders and 1 link make 14.
    EXPECT_EQ(progress.total_bytes.load(), bytes);
    EXPECT_EQ(progress.done_bytes.load(), bytes);
    EXPECT_EQ(progress.entries.load(), names.size());

    ASSERT_EQ(testing::run_argv({"unzip", "-q", zip, "-d", dir / "by-unzip"}), 0);
    expect_same_tree(dir / "items", dir / "by-unzip/items");
    // bsdtar changes into the folder given with -C, so it has to exist. The other two extractions
    // are given folders that are not there yet.
    ASSERT_TRUE(create_dirs(dir / "by-bsdtar"));
    ASSERT_EQ(testing::run_argv({"bsdtar", "-xf", zip, "-C", dir / "by-bsdtar"}), 0);
    expect_same_tree(dir / "items", dir / "by-bsdtar/items");
    Status ours = extract_archive(zip, dir / "by-us");
    ASSERT_TRUE(ours) << ours.error().message;
    expect_same_tree(dir / "items", dir / "by-us/items");
}

TEST(CompressZip, MoreEntriesThanTheClassicCountHoldsGoIntoZip64Records) {
    if (!testing::have_program("unzip")) GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    // The classic end record counts entries in 16 bits, at most 65535. With the folder and
    // last.txt there are 65602, which would wrap to 66 in that field.
    constexpr size_t kFiles = 65600;
    ASSERT_TRUE(create_dirs(dir / "many"));
    for (size_t i = 0; i < kFiles; ++i) {
        UniqueFd made(::open((dir / ("many/f" + std::to_string(i))).c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        ASSERT_TRUE(made.valid());
    }
    // This name sorts after the f names, so its entry lies beyond the 65535th, and reading it back
    // shows that late entries can be found as well.
    dir.write("many/last.txt", "the last one");
    const std::string zip = dir / "many.zip";
    ASSERT_TRUE(compress_to_zip({dir / "many"}, zip));

    EXPECT_EQ(testing::run_argv({"unzip", "-tqq", zip}), 0);
    const std::string listing = testing::capture_argv({"unzip", "-Z1", zip});
    // The two extra entries are the folder many/ and last.txt.
    EXPECT_EQ(static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n')), kFiles + 2);
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(zip);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->size(), kFiles + 2);
    EXPECT_EQ(testing::capture_argv({"unzip", "-p", zip, "many/last.txt"}), "the last one");
}

TEST(CompressJob, CancelStopsItAndLeavesNoArchive) {
    const std::string why = testing::fuse_file_unavailable_reason();
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    dir.write("items/a.txt", text(300000));
    ASSERT_TRUE(create_dirs(dir / "items/disk"));
    ASSERT_TRUE(create_dirs(dir / "out"));
    const std::string gate = dir.write("gate", "");
    // Declared after dir, so it is destroyed first, while the folder it is mounted on still
    // exists.
    testing::FuseFileMount held(dir / "items/disk", "held.bin", 3u << 20,
                                {"--gate", gate, "--deadline", "60"});
    ASSERT_TRUE(held.mounted());

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto channel = start_compress_thread({dir / "items"}, dir / "out/items.zip", cancel);
    // The archive's temporary file shows that the job is past its walk, held in the file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (testing::capture_argv({"ls", "-A", dir / "out"}).empty()) {
        // Bounds the wait, so that a job which never creates its temporary file fails the test
        // after 30 seconds instead of hanging it.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no temporary archive appeared";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *cancel = true;
    // The gate goes only after the flag is set. In the other order the job could read on and
    // finish the archive before it saw the cancel.
    ASSERT_EQ(::unlink(gate.c_str()), 0);
    std::optional<Status> answer = channel->recv();
    // Three outcomes are kept apart here: no answer at all, an answer of success, and the expected
    // error.
    ASSERT_TRUE(answer);
    ASSERT_FALSE(*answer);
    EXPECT_EQ(answer->error().message, "cancelled");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "");
}

TEST(CompressZip, NeverReplacesTheTarget) {
    TempDir dir;
    dir.write("a.txt", "a");
    const std::string zip = dir.write("x.zip", "mine");
    Status done = compress_to_zip({dir / "a.txt"}, zip);
    ASSERT_FALSE(done);
    // The existing file is reported by its path, and the next checks show that it kept its content
    // and that no temporary file was left next to it.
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
        // This good item comes first in both cases, ahead of the one that fails.
        dir.write("items/a.txt", std::string(300000, 'a'));
        dir.write("items/folder/b.txt", "b");
        // The pipe is there in both cases, but only the row that packs the folder reaches it.
        // Opening a FIFO for reading normally blocks until a writer comes, so it has to be refused
        // by its type.
        ASSERT_EQ(::mkfifo((dir / "items/folder/pipe").c_str(), 0600), 0);
        ASSERT_TRUE(create_dirs(dir / "out"));
        Status done = compress_to_zip({dir / "items/a.txt", dir / ("items/" + c.item)}, dir / "out/x.zip");
        ASSERT_FALSE(done);
        // Only a part of the message is matched, because the full text goes on with details that
        // differ from case to case.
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
    // The mounted file is 3 MiB, so the second row fails with a third of it already read, when the
    // archive is no longer empty.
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
        // The error names the file inside the mount, not the folder that was passed in, so the
        // user can tell which of many items could not be read.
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
        // The locale object lives to the end of this block, so the archive is written under it and
        // read back after it is gone.
        const ThreadLocaleForNames started_under_c(kByteNames);
        ASSERT_TRUE(compress_to_zip({dir / "items"}, zip));
    }
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(zip);
    ASSERT_TRUE(read) << read.error().message;
    std::map<std::string, bool> flagged;
    // Bit 0x800 of the flags is the ZIP format's mark for a name in UTF-8. It is expected only on
    // the name that needs it: plain ASCII goes without, and the Latin-1 name must not claim it.
    for (const ArchiveEntry& entry : *read) flagged[entry.name] = (entry.flags & 0x800) != 0;
    const std::map<std::string, bool> expected = {
        {"items/", false}, {"items/" + latin1, false}, {"items/" + utf8, true}};
    EXPECT_EQ(flagged, expected);

    ASSERT_TRUE(create_dirs(dir / "unzipped"));
    ASSERT_EQ(testing::run_argv({"unzip", "-q", zip, "-d", dir / "unzipped"}), 0);
    EXPECT_EQ(read_text(dir / "unzipped/items/" + latin1), "latin");
    EXPECT_EQ(read_text(dir / "unzipped/items/" + utf8), "utf8");
}

// Hands the file system type to the base fixture, whose fresh_volume then gives the test a small
// disk to fill.
class CompressOntoSmallVolume : public testing::MountedVolumeTest {
protected:
    CompressOntoSmallVolume() : MountedVolumeTest("ext4") {}
};

TEST_F(CompressOntoSmallVolume, AFullDiskLeavesNoArchiveAndSaysSo) {
    testing::ScratchVolume& volume = fresh_volume(16u << 20);
    ASSERT_TRUE(volume.mounted());
    // The volume has 16 MiB and this content takes 24 MiB even after compression is tried, so the
    // write must run out of space. The local string hides the function of the same name within
    // this test.
    std::string noise(24u << 20, '\0');  // does not deflate: more than the volume holds
    uint32_t x = 1;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    // The source lies in the fixture's temp folder, not on the small volume, so only the archive
    // takes up space there.
    const std::string item = dir_.write("noise.bin", noise);
    const std::string disk = volume.mount_point();
    // A new ext4 volume is not empty, as it has its lost+found folder, so the later listing is
    // compared with this one and not with an empty string.
    const std::string before = testing::capture_argv({"ls", "-A", disk});
    const std::string zip = disk + "/x.zip";
    Status done = compress_to_zip({item}, zip);
    ASSERT_FALSE(done);
    // The message names the target that was asked for, not the temporary file the bytes were going
    // to.
    EXPECT_EQ(done.error().message, "cannot write: No space left on device (" + zip + ")");
    EXPECT_EQ(testing::capture_argv({"ls", "-A", disk}), before);
}

TEST(CompressJob, SendsOneAnswer) {
    TempDir dir;
    dir.write("a.txt", "a");
    auto channel = start_compress_thread({dir / "a.txt"}, dir / "a.zip");
    std::optional<Status> answer = channel->recv();
    ASSERT_TRUE(answer && *answer);
    // A second recv comes back empty, so the job sent one answer and nothing after it.
    EXPECT_FALSE(channel->recv());
    EXPECT_TRUE(path_exists_no_follow(dir / "a.zip"));
}

}  // namespace
}  // namespace tovimar
