/*
 * Feeds read_zip_central_directory with hand-made, damaged, prefixed and ZIP64 archives and checks
 * the entries or the exact error. The entries then go on to the code that uses them: the folder
 * listing, the preview text and the extraction, which have to agree on names and data. An entry
 * carries a decoded name and a raw_name with the stored bytes, and several tests depend on the
 * difference. Where installed, unzip serves as the reference for the entry list.
 */
#include "ops/zip_reader.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>

#include "data/utf8.h"
#include "ops/zip_extract.h"
#include "platform/fs.h"
#include "preview/archive_summary.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::TempDir;

// Builds a bare end record of 22 bytes: the signature, 8 zero bytes for the disk numbers and entry
// counts, then directory size, directory offset and comment length, low byte first. The counts
// stay 0 even when a directory size is given.
std::string end_record(uint32_t directory_size, uint32_t directory_offset,
                       uint16_t comment_length = 0) {
    std::string record = std::string("PK\x05\x06", 4) + std::string(8, '\0');
    for (uint32_t value : {directory_size, directory_offset}) {
        for (int i = 0; i < 4; ++i) record += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return record + static_cast<char>(comment_length & 0xff) + static_cast<char>(comment_length >> 8);
}

TEST(ZipReaderDirectory, TableOfFilesAndAnswers) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> error;  // none: an empty list
    };
    // The smallest archive is a 22 byte end record, so 21 bytes cannot be one. past-end claims 10
    // bytes at offset 100 in a file of 22. zip64-marked has the values that send a reader to a
    // ZIP64 record, and there is none. The last record announces a comment of 50 bytes while 10
    // follow, so it does not end where the file ends and is not accepted.
    const Case cases[] = {
        {"tiny", std::string(21, 'P'), "not a ZIP archive"},
        {"empty", end_record(0, 0), std::nullopt},
        {"past-end", end_record(10, 100), "truncated central directory"},
        {"zip64-marked", end_record(0xFFFFFFFF, 0xFFFFFFFF), "ZIP64 end record missing"},
        {"no-record", std::string(4000, 'x'), "not a ZIP archive"},
        {"record-inside-comment", std::string(100, 'x') + end_record(0, 0, 50) + std::string(10, 'c'),
         "not a ZIP archive"},
    };
    for (const Case& c : cases) {
        // Adds the case name to failure messages, as the cases share the same assertions.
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
    // Changes the name in the local header and in the directory alike. Each replaced match no
    // longer fits the search text, so searching from the start again still ends. The length stays
    // the same, which keeps the recorded offsets valid.
    for (size_t at = damaged.find("badX"); at != std::string::npos; at = damaged.find("badX"))
        damaged[at + 3] = '\xFF';
    // The inner search finds the first directory record; the outer one starts behind its signature
    // and so finds the second.
    const size_t second = damaged.find(std::string("PK\x01\x02", 4),
                                       damaged.find(std::string("PK\x01\x02", 4)) + 4);
    ASSERT_NE(second, std::string::npos);
    // Breaks the last byte of the second record's signature.
    damaged[second + 3] = 'X';
    const std::string damaged_path = dir.write("damaged.zip", damaged);

    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(damaged_path);
    ASSERT_TRUE(read) << read.error().message;
    // Reading stops at the damaged record without an error: the first entry is kept, and the
    // intact third one behind the damage is not reached.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].name, "bad\xFF.txt");
    EXPECT_EQ((*read)[0].raw_name, "bad\xFF.txt");
    // The damage went into a copy, so the first file still lists its three entries.
    EXPECT_EQ(read_zip_central_directory(path)->size(), 3u);
}

TEST(ZipReaderListing, FoldersFirstThenNamesAsBytes) {
    TempDir dir;
    const std::string path = dir / "tree.zip";
    ASSERT_TRUE(testing::write_zip(
        path, {{"c.txt", "cc"}, {"a/", ""}, {"a/b.txt", "bbb"}, {"B.txt", "B"}, {"d/e/f", "x"}}));
    Result<std::vector<ArchiveListingRow>> root = list_archive_dir(path, "");
    ASSERT_TRUE(root);
    // Each row has the shown name, the path inside the archive, the size and whether it is a
    // folder. d has no entry of its own and follows from "d/e/f". B.txt comes before c.txt because
    // the byte of B is smaller than that of c.
    const std::vector<ArchiveListingRow> expected_root = {
        {"a", "a", 0, true}, {"d", "d", 0, true}, {"B.txt", "B.txt", 1, false},
        {"c.txt", "c.txt", 2, false}};
    EXPECT_EQ(*root, expected_root);
    const std::vector<ArchiveListingRow> expected_a = {{"b.txt", "a/b.txt", 3, false}};
    // The folder is accepted with a slash at its end, and below without one.
    EXPECT_EQ(*list_archive_dir(path, "a/"), expected_a);
    const std::vector<ArchiveListingRow> expected_d = {{"e", "d/e", 0, true}};
    EXPECT_EQ(*list_archive_dir(path, "d"), expected_d);
}

std::vector<std::string> names_of(const std::vector<ArchiveEntry>& entries) {
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
    return names;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line breaks, so the final one in a program's output adds no empty name.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Rewrites a plain ZIP (argv[1]) into argv[2]: "pad" puts bytes in front without fixing any
// offset, "zip64" moves the directory's place into a ZIP64 end record and locator, "zip64-pad"
// does both.
constexpr const char* kReshape = R"(import sys, struct
data = open(sys.argv[1], 'rb').read()
shape = sys.argv[3]
end = data.rfind(b'PK\x05\x06')
disk, cd_disk, here, total, size, offset, clen = struct.unpack('<HHHHIIH', data[end + 4:end + 22])
body = data[:end]
if shape.startswith('zip64'):
    record = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, here, total, size, offset)
    locator = struct.pack('<IIQI', 0x07064b50, 0, len(body), 1)
    body += record + locator
    here = total = 0xFFFF
    size = offset = 0xFFFFFFFF
out = body + struct.pack('<IHHHHIIH', 0x06054b50, disk, cd_disk, here, total, size, offset, 0)
if shape.endswith('pad'):
    out = b'#!/bin/sh\nexit 0\n' + b'\0' * 4096 + out
open(sys.argv[2], 'wb').write(out)
)";

TEST(ZipReaderDirectory, ArchivesWithDataInFrontAndZip64EndRecordsListLikeUnzip) {
    if (!testing::have_program("unzip")) GTEST_SKIP() << "unzip is not installed";
    TempDir dir;
    const std::string plain = dir / "plain.zip";
    const std::vector<std::pair<std::string, std::string>> contents = {
        {"docs/", ""}, {"docs/a.txt", "alpha"}, {"b.bin", std::string(70000, 'b')}};
    ASSERT_TRUE(testing::write_zip(plain, contents));
    // A self-extractor whose offsets `zip -A` corrected: nothing to shift.
    const std::string sfx = dir / "sfx.zip";
    // The word sh after the script fills $0, so the two paths arrive as $1 and $2.
    ASSERT_EQ(testing::run_argv({"sh", "-c", "printf '#!/bin/sh\\nexit 0\\n' | cat - \"$1\" > \"$2\" && zip -q -A \"$2\"",
                                 "sh", plain, sfx}),
              0);
    // pad puts 17 + 4096 = 4113 bytes in front, so each recorded offset is 4113 too small and the
    // reader has to work out the shift. In zip64-pad the locator's offset is short by the same
    // amount. In plain zip64 the end record holds only marker values, and the real size and offset
    // are in the ZIP64 record.
    for (const char* shape : {"pad", "zip64", "zip64-pad", "sfx"}) {
        SCOPED_TRACE(shape);
        std::string path = sfx;
        if (std::string_view(shape) != "sfx") {
            path = dir / (std::string(shape) + ".zip");
            ASSERT_TRUE(testing::run_python(kReshape, {plain, path, shape}));
        }
        Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(path);
        ASSERT_TRUE(read) << read.error().message;
        // unzip -Z1 prints one name per line, so this compares the order as well as the names.
        EXPECT_EQ(names_of(*read), lines_of(testing::capture_argv({"unzip", "-Z1", path})));
        Result<ArchiveSummary> preview = archive_preview_text(path);
        ASSERT_TRUE(preview) << preview.error().message;
        EXPECT_EQ(preview->entry_names, names_of(*read));
        const std::string out = dir / (std::string("out-") + shape);
        ASSERT_TRUE(create_dirs(out));
        // Extraction also has to reach the data of the entries, so a shift applied only to the
        // directory would fail here.
        Result<uint64_t> written = extract_zip_entries(path, {"docs/a.txt", "b.bin"}, out);
        ASSERT_TRUE(written) << written.error().message;
        EXPECT_EQ(*written, 2u);
        EXPECT_EQ(testing::read_text(out + "/docs/a.txt"), "alpha");
        // contents[2] is b.bin with its 70000 bytes.
        EXPECT_EQ(testing::read_text(out + "/b.bin"), contents[2].second);
    }
}

TEST(ZipReaderDirectory, EntryNamesFromFlagsHostsAttributesAndUnicodeFields) {
    TempDir dir;
    using testing::CraftedZipEntry;
    // The directory bit of the DOS file attributes.
    constexpr uint32_t kDosFolder = 0x10;
    // name is the expected decoded name. folder marks an entry that is a folder itself; names with
    // a slash are handled in the last check of the loop.
    struct Case {
        const char* what;
        CraftedZipEntry entry;
        std::string name;
        bool folder;
    };
    const std::string cafe = "caf\xC3\xA9.txt";
    // A Unicode path field carries a checksum of the raw name, so the one made for "other" is
    // ignored and the stored bytes stay. Backslashes become slashes for hosts 0 (DOS) and 11
    // (Windows), but not for 3 (Unix), where a backslash is an ordinary character, nor when the
    // name already contains a slash. A folder known only by its attribute gets a slash at its end.
    // Bytes in other encodings are passed on without guessing the encoding.
    const Case cases[] = {
        {"unicode field matching", {"caf\x82.txt", "x", 0, 0, false,
                                    testing::unicode_path_extra("caf\x82.txt", cafe)}, cafe, false},
        {"unicode field of another name", {"caf\x82.txt", "x", 0, 0, false,
                                           testing::unicode_path_extra("other", cafe)},
         "caf\x82.txt", false},
        {"utf-8 flag", {cafe, "x", 3, 0, true}, cafe, false},
        {"dos attribute folder", {"Docs", "", 0, kDosFolder}, "Docs/", true},
        {"windows backslashes", {"arc\\sub\\test.txt", "x", 11}, "arc/sub/test.txt", false},
        {"dos backslashes", {"arc\\test.txt", "x", 0}, "arc/test.txt", false},
        {"unix backslash is a name", {"arc\\test.txt", "x", 3}, "arc\\test.txt", false},
        {"mixed separators stay", {"a/b\\c.txt", "x", 0}, "a/b\\c.txt", false},
        {"koi8-r bytes kept", {"\xF0\xD2\xC9\xD7\xC5\xD4.txt", "x"},
         "\xF0\xD2\xC9\xD7\xC5\xD4.txt", false},
        {"cp932 bytes kept", {"\x93\xFA\x96\x7B.txt", "x", 0}, "\x93\xFA\x96\x7B.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse one path, so the archive of the case before is removed first.
        const std::string path = dir / "crafted.zip";
        ::unlink(path.c_str());
        ASSERT_TRUE(testing::write_crafted_zip(path, {c.entry}));
        Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(path);
        ASSERT_TRUE(read) << read.error().message;
        ASSERT_EQ(read->size(), 1u);
        EXPECT_EQ((*read)[0].name, c.name);
        // Whatever the decoding does to name, raw_name keeps the stored bytes.
        EXPECT_EQ((*read)[0].raw_name, c.entry.raw_name);
        Result<ArchiveSummary> preview = archive_preview_text(path);
        ASSERT_TRUE(preview) << preview.error().message;
        // The preview is text for display, so bytes that are not UTF-8 are replaced there, while
        // the entry keeps them.
        EXPECT_EQ(preview->entry_names, std::vector<std::string>{to_valid_utf8(c.name)});
        const std::vector<ArchiveListingRow> root = list_archive_entries(*read, "");
        ASSERT_FALSE(root.empty());
        // "arc/sub/test.txt" shows at the root as the folder arc, so a slash in the name also
        // means a folder row.
        EXPECT_EQ(root[0].is_dir, c.folder || c.name.find('/') != std::string::npos);
    }
}

TEST(ZipReaderListing, NamesThatAreNotUtf8StayDistinctAndDuplicatesListOncePerEntry) {
    TempDir dir;
    const std::string path = dir / "names.zip";
    ASSERT_TRUE(testing::write_crafted_zip(path, {{"\xFF.txt", "first"},
                                                  {"\xFE.txt", "second"},
                                                  {"same.txt", "old"},
                                                  {"same.txt", "new"}}));
    Result<std::vector<ArchiveEntry>> read = read_zip_central_directory(path);
    ASSERT_TRUE(read) << read.error().message;
    // Both invalid bytes are shown as the same replacement character, so only the inner path tells
    // those rows apart. Rows with equal shown names keep the archive's order: FF stays before FE,
    // although sorting by path would swap them. same.txt comes first because s is a smaller byte
    // than EF.
    const std::vector<ArchiveListingRow> expected = {
        {"same.txt", "same.txt", 3, false},
        {"same.txt", "same.txt", 3, false},
        {"\xEF\xBF\xBD.txt", "\xFF.txt", 5, false},
        {"\xEF\xBF\xBD.txt", "\xFE.txt", 6, false}};
    EXPECT_EQ(list_archive_entries(*read, ""), expected);

    const std::string out = dir / "out";
    ASSERT_TRUE(create_dirs(out));
    // The raw bytes from the listing's inner paths are what selects an entry for extraction.
    Result<uint64_t> written = extract_zip_entries(path, {"\xFF.txt", "\xFE.txt", "same.txt"}, out);
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(testing::read_text(out + "/\xFF.txt"), "first");
    EXPECT_EQ(testing::read_text(out + "/\xFE.txt"), "second");
    // Of two entries with the same name, the later one provides the content.
    EXPECT_EQ(testing::read_text(out + "/same.txt"), "new");
}

TEST(ZipReaderPaths, UnsafeInnerPaths) {
    // Refused are empty paths and empty parts, "." and ".." as parts, backslashes, a drive letter,
    // and a slash at the start or the end.
    for (const char* unsafe : {"", "..", "a/../b", "a//b", "a\\b", "c:x", "/a", "a/", "./a"}) {
        EXPECT_FALSE(is_safe_archive_entry_path(unsafe)) << unsafe;
    }
    // Dots matter only when they make up the whole part, so "..a" and "b.." pass.
    for (const char* safe : {"a", "a/b", "a b/c.d", "..a/b.."}) {
        EXPECT_TRUE(is_safe_archive_entry_path(safe)) << safe;
    }
}

}  // namespace
}  // namespace tovimar
