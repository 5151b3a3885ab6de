#include "ops/zip_reader.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::TempDir;

std::string end_record(uint32_t directory_size, uint32_t directory_offset) {
    std::string record = std::string("PK\x05\x06", 4) + std::string(8, '\0');
    for (uint32_t value : {directory_size, directory_offset}) {
        for (int i = 0; i < 4; ++i) record += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return record + std::string(2, '\0');
}

TEST(ZipReaderDirectory, TableOfFilesAndAnswers) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> error;  // none: an empty list
    };
    const Case cases[] = {
        {"tiny", std::string(21, 'P'), "file too small; not a zip"},
        {"empty", end_record(0, 0), std::nullopt},
        {"past-end", end_record(10, 100), "ZIP64/corrupt central directory offset"},
        {"zip64-marked", end_record(0xFFFFFFFF, 0xFFFFFFFF),
         "ZIP64/corrupt central directory offset"},
        {"no-record", std::string(4000, 'x'),
         "ZIP central directory not found (not a zip or corrupt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.content);
        Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(path);
        if (c.error) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().message, *c.error);
        } else {
            ASSERT_TRUE(read) << read.error().message;
            EXPECT_TRUE(read->empty());
        }
    }
    Result<std::vector<ArchiveEntry>> missing = read_zip_central_directory(dir / "none.zip");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "cannot open archive: No such file or directory");
}

TEST(ZipReaderDirectory, FindsTheEndRecordBehindTheLongestComment) {
    TempDir dir;
    const std::string path = dir / "comment.zip";
    ASSERT_TRUE(testing::run_python("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                    "    z.writestr('x.txt', 'hi')\n"
                                    "    z.comment = b'c' * 65535\n",
                                    {path}));
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(path);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].name, "x.txt");
    EXPECT_EQ((*read)[0].size, 2u);
}

TEST(ZipReaderDirectory, KeepsTheEntriesBeforeDamageAndRawNameBytes) {
    TempDir dir;
    const std::string path = dir / "three.zip";
    ASSERT_TRUE(testing::run_python("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                    "    z.writestr('badX.txt', 'one')\n"
                                    "    z.writestr('two.txt', 'two')\n"
                                    "    z.writestr('three.txt', 'three')\n",
                                    {path}));
    Result<std::string> bytes = read_whole_file(path);
    ASSERT_TRUE(bytes);
    std::string damaged = *bytes;
    for (size_t at = damaged.find("badX"); at != std::string::npos; at = damaged.find("badX"))
        damaged[at + 3] = '\xFF';
    const size_t second = damaged.find(std::string("PK\x01\x02", 4),
                                       damaged.find(std::string("PK\x01\x02", 4)) + 4);
    ASSERT_NE(second, std::string::npos);
    damaged[second + 3] = 'X';
    const std::string damaged_path = dir.write("damaged.zip", damaged);

    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(damaged_path);
    ASSERT_TRUE(read) << read.error().message;
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].name, "bad\xEF\xBF\xBD.txt");
    EXPECT_EQ((*read)[0].raw_name, "bad\xFF.txt");
    EXPECT_EQ(read_zip_central_directory(path)->size(), 3u);
}

TEST(ZipReaderListing, FoldersFirstThenNamesAsBytes) {
    TempDir dir;
    const std::string path = dir / "tree.zip";
    ASSERT_TRUE(testing::write_zip(
        path, {{"c.txt", "cc"}, {"a/", ""}, {"a/b.txt", "bbb"}, {"B.txt", "B"}, {"d/e/f", "x"}}));
    Result<std::vector<ArchiveListingRow>> root = list_archive_dir(path, "");
    ASSERT_TRUE(root);
    const std::vector<ArchiveListingRow> expected_root = {
        {"a", "a", 0, true}, {"d", "d", 0, true}, {"B.txt", "B.txt", 1, false},
        {"c.txt", "c.txt", 2, false}};
    EXPECT_EQ(*root, expected_root);
    const std::vector<ArchiveListingRow> expected_a = {{"b.txt", "a/b.txt", 3, false}};
    EXPECT_EQ(*list_archive_dir(path, "a/"), expected_a);
    const std::vector<ArchiveListingRow> expected_d = {{"e", "d/e", 0, true}};
    EXPECT_EQ(*list_archive_dir(path, "d"), expected_d);
}

TEST(ZipReaderPaths, UnsafeInnerPaths) {
    for (const char* unsafe : {"", "..", "a/../b", "a//b", "a\\b", "c:x", "/a", "a/", "./a"}) {
        EXPECT_FALSE(is_safe_archive_entry_path(unsafe)) << unsafe;
    }
    for (const char* safe : {"a", "a/b", "a b/c.d", "..a/b.."}) {
        EXPECT_TRUE(is_safe_archive_entry_path(safe)) << safe;
    }
}

}  // namespace
}  // namespace tovimar
