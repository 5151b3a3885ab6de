/*
 * Extracts chosen entries from small ZIP files and checks both the answer and what is left on
 * disk. Most refusals start from one good archive: a copy has a header field overwritten by
 * patch_records, and the extraction must then fail with an exact message. The refusals share one
 * output folder and lean on its being empty, so their order matters. The last test covers symbolic
 * links, both in the output folder and inside the archive.
 */
#include "ops/zip_extract.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

// Rewrites the little-endian field of `width` bytes at the offsets of every local header and
// directory record.
void patch_records(const std::string& path, size_t local_offset, size_t central_offset,
                   uint32_t value, int width = 4) {
    std::string bytes = *read_whole_file(path);
    const auto put = [&](size_t at) {
        // Lowest byte first: the value 10 with width 4 is written as 0a 00 00 00.
        for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // The records are found by searching for their signatures, without parsing. This works while
    // the file's data does not contain the same four bytes.
    for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
         at = bytes.find("PK\x03\x04", at + 4))
        put(at + local_offset);
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4))
        put(at + central_offset);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(atomic_write(path, bytes));
}

TEST(ZipExtractEntries, WritesChosenEntriesUnderTheirInnerPaths) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    const std::string big(600000, 'z');  // more than one read and one inflate block
    // The 8 is the deflate method, so the big entry really passes through inflating.
    ASSERT_TRUE(testing::run_python("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', 8) as z:\n"
                                    "    z.writestr('docs/readme.txt', 'hello')\n"
                                    "    z.writestr('big.bin', 'z' * 600000)\n"
                                    "    z.writestr('other.txt', 'no')\n",
                                    {zip}));
    const std::string out = dir / "out";
    ASSERT_TRUE(create_dirs(out));
    Result<uint64_t> written =
        extract_zip_entries(zip, {"docs/readme.txt", "big.bin", "missing.txt"}, out);
    ASSERT_TRUE(written) << written.error().message;
    // The name that is not in the archive is skipped without an error and not counted.
    EXPECT_EQ(*written, 2u);
    EXPECT_EQ(read_text(out + "/docs/readme.txt"), "hello");
    EXPECT_EQ(read_text(out + "/big.bin"), big);
    EXPECT_FALSE(path_exists_no_follow(out + "/other.txt"));
    EXPECT_EQ(*extract_zip_entries(zip, {}, out), 0u);
}

TEST(ZipExtractEntries, RefusalsLeaveNothingBehind) {
    TempDir dir;
    const std::string out = dir / "out";
    ASSERT_TRUE(create_dirs(out));
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"sub/x.txt", std::string(1000, 'x')}}));

    // Declared size 10 for 1000 bytes: stopped while inflating.
    const std::string grown = dir / "grown.zip";
    ASSERT_EQ(testing::run_argv({"cp", zip, grown}), 0);
    // The uncompressed size is at 22 in a local header and at 24 in a directory record. Both are
    // changed so that the two still agree.
    patch_records(grown, 22, 24, 10);
    Result<uint64_t> stopped = extract_zip_entries(grown, {"sub/x.txt"}, out);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().message, "entry inflates past its declared size: sub/x.txt");
    // The entry's parent folder must not be left over either.
    EXPECT_FALSE(path_exists_no_follow(out + "/sub"));

    // A CRC that does not match the data: no file under the entry's name, nor a temporary one.
    const std::string bad_crc = dir / "crc.zip";
    ASSERT_EQ(testing::run_argv({"cp", zip, bad_crc}), 0);
    // The CRC sits at 14 in the local header and at 16 in the directory record.
    patch_records(bad_crc, 14, 16, 0x12345678);
    Result<uint64_t> mismatch = extract_zip_entries(bad_crc, {"sub/x.txt"}, out);
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error().message, "sub/x.txt: checksum mismatch");
    // -A also lists names that start with a dot, so a hidden temporary file would be noticed.
    EXPECT_EQ(testing::capture_argv({"ls", "-A", out}), "");

    // An encrypted flag, an unknown method, an unsafe name, a taken target.
    const std::string encrypted = dir / "enc.zip";
    ASSERT_EQ(testing::run_argv({"cp", zip, encrypted}), 0);
    // Bit 0 of the flags marks encryption. The field has two bytes; writing four would also
    // overwrite the compression method behind it.
    patch_records(encrypted, 6, 8, 0x0001, 2);
    Result<uint64_t> locked = extract_zip_entries(encrypted, {"sub/x.txt"}, out);
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error().message, "encrypted entry: sub/x.txt");

    const std::string bzip = dir / "bz.zip";
    ASSERT_TRUE(testing::run_python("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_BZIP2) "
                                    "as z: z.writestr('b.txt', 'b' * 100)\n",
                                    {bzip}));
    Result<uint64_t> method = extract_zip_entries(bzip, {"b.txt"}, out);
    ASSERT_FALSE(method);
    EXPECT_EQ(method.error().message, "unsupported compression method 12: b.txt");

    // This name is not in the archive, yet it is refused for its form and not skipped as missing.
    Result<uint64_t> unsafe = extract_zip_entries(zip, {"sub/../x.txt"}, out);
    ASSERT_FALSE(unsafe);
    EXPECT_EQ(unsafe.error().message,
              "archive entry path is unsafe; extraction refused: sub/../x.txt");

    // This has to come last: it puts a file into the output folder, which the checks above expect
    // to be empty.
    dir.write("out/sub/x.txt", "mine");
    Result<uint64_t> taken = extract_zip_entries(zip, {"sub/x.txt"}, out);
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().message, "target already exists: " + out + "/sub/x.txt");
    EXPECT_EQ(read_text(out + "/sub/x.txt"), "mine");
}

TEST(ZipExtractEntries, NeverFollowsLinksOnDiskAndWritesLinkEntriesAsFiles) {
    TempDir dir;
    TempDir elsewhere;
    const std::string out = dir / "out";
    ASSERT_TRUE(create_dirs(out));
    // sub now leads out of the output folder, so following it would put x.txt into the other
    // directory.
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), (out + "/sub").c_str()), 0);
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"sub/x.txt", "x"}}));
    EXPECT_FALSE(extract_zip_entries(zip, {"sub/x.txt"}, out));
    EXPECT_FALSE(path_exists_no_follow(elsewhere / "x.txt"));

    if (!testing::have_program("zip")) GTEST_SKIP() << "zip is not installed";
    TempDir tree;
    ASSERT_EQ(::symlink("/etc/passwd", (tree / "link").c_str()), 0);
    // With -y zip stores the link itself, and the entry's data is the path it points to.
    ASSERT_EQ(testing::run_argv({"sh", "-c", "cd " + tree.path() + " && zip -q -y l.zip link"}),
              0);
    const std::string plain = dir / "plain";
    ASSERT_TRUE(create_dirs(plain));
    ASSERT_TRUE(extract_zip_entries(tree / "l.zip", {"link"}, plain));
    struct stat info {};
    // lstat does not follow links, so a link written here would be seen as one and fail the next
    // check.
    ASSERT_EQ(::lstat((plain + "/link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The file holds the link's target as text, not the contents of the file at that path.
    EXPECT_EQ(read_text(plain + "/link"), "/etc/passwd");
}

}  // namespace
}  // namespace tovimar
