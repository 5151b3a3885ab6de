/*
 * Checks extraction into a folder end to end: a test builds an archive in its own TempDir, with
 * bsdtar, Python or a ZIP helper, runs extract_archive or the job functions around it, and
 * compares both the returned status and what lies on disk. The two are checked separately because
 * a failed extraction may still leave sound entries in place, while a file that stands under its
 * own name has to be whole. Tests that need bsdtar skip themselves when it is not installed. They
 * share no state, so their order does not matter.
 */
#include "ops/extract_archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ops/archive_jobs.h"
#include "ops/libarchive_text.h"
#include "platform/fs.h"
#include "support/built_programs.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

// A small tree: top.txt, sub/inner.txt, sub/deeper/x.bin, and a link sub/to-top -> ../top.txt.
void make_tree(const TempDir& dir) {
    dir.write("tree/top.txt", "top");
    dir.write("tree/sub/inner.txt", "inner");
    dir.write("tree/sub/deeper/x.bin", std::string(70000, 'x'));
    // The target is relative, so the link stays valid in an extracted copy too. It has to come
    // after the writes above, which bring tree/sub into being. A failed ASSERT here returns from
    // this helper only, not from the test that called it.
    ASSERT_EQ(::symlink("../top.txt", (dir / "tree/sub/to-top").c_str()), 0);
}

// Takes the root without a trailing slash. The link is read, not followed: a copy of top.txt in
// its place would pass a content check but fails here. The ASSERT guards the dereference of
// `link`.
void expect_tree(const std::string& root) {
    EXPECT_EQ(read_text(root + "/top.txt"), "top");
    EXPECT_EQ(read_text(root + "/sub/inner.txt"), "inner");
    EXPECT_EQ(read_text(root + "/sub/deeper/x.bin"), std::string(70000, 'x'));
    Result<std::string> link = read_symlink(root + "/sub/to-top");
    ASSERT_TRUE(link);
    EXPECT_EQ(*link, "../top.txt");
}

TEST(ExtractArchive, EveryFormatIntoANewFolder) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    make_tree(dir);
    const std::pair<const char*, std::vector<std::string>> formats[] = {
        {"t.zip", {"--format", "zip"}},
        {"t.tar.gz", {"-z"}},
        {"t.tar.zst", {"--zstd"}},
        {"t.7z", {"--format", "7zip"}},
    };
    for (const auto& [name, options] : formats) {
        SCOPED_TRACE(name);
        std::vector<std::string> argv = {"bsdtar", "-cf", dir / name};
        argv.insert(argv.end(), options.begin(), options.end());
        // Archiving "." from inside the tree stores the names relative to it, so the tree's files
        // land directly in the destination without a "tree" folder above them.
        argv.insert(argv.end(), {"-C", dir / "tree", "."});
        ASSERT_EQ(testing::run_argv(argv), 0);
        // Neither "out-t.zip" nor "nested" exists yet, so the extraction has to create both
        // levels. The archive name in the path gives each format its own destination.
        const std::string dest = dir / (std::string("out-") + name) + "/nested";
        Status done = extract_archive(dir / name, dest);
        ASSERT_TRUE(done) << done.error().message;
        expect_tree(dest);
    }
}

// A name that is already taken is an error for that entry alone: the user's a.txt keeps its text
// and the call fails, yet b/c.txt, which comes later in the archive, is still written.
TEST(ExtractArchive, NeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"a.txt", "from archive"}, {"b/c.txt", "c"}}));
    dir.write("here/a.txt", "mine");
    Status done = extract_archive(zip, dir / "here");
    ASSERT_FALSE(done);
    // The `/` binds tighter than the `+`, so the full path is joined first and then appended to
    // the text.
    EXPECT_EQ(done.error().message, "target already exists: " + dir / "here/a.txt");
    EXPECT_EQ(read_text(dir / "here/a.txt"), "mine");
    EXPECT_EQ(read_text(dir / "here/b/c.txt"), "c");
}

TEST(ExtractArchive, SetIdBitsAreCleared) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    dir.write("src/run", "#!/bin/sh\n");
    // 06755 is setuid (04000) plus setgid (02000) plus plain 0755. It is set after the write and
    // before bsdtar runs, so the archive records all of it.
    ASSERT_EQ(::chmod((dir / "src/run").c_str(), 06755), 0);
    ASSERT_EQ(testing::run_argv({"bsdtar", "-czf", dir / "s.tar.gz", "-C", dir / "src", "run"}), 0);
    ASSERT_TRUE(extract_archive(dir / "s.tar.gz", dir / "out"));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out/run").c_str(), &info), 0);
    // The mask 07000 covers setuid, setgid and the sticky bit. The next check makes sure that the
    // ordinary execute bit of the owner survives, so clearing the whole mode would not pass.
    EXPECT_EQ(info.st_mode & 07000, 0u);
    EXPECT_NE(info.st_mode & 0100, 0u);
}

// The names below `root`, folders with a trailing "/", sorted.
std::vector<std::string> tree_names(const std::string& root) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed in, a root that does not exist gives an empty range and so an
    // empty list, not an exception. Compare with path_exists_no_follow where the difference
    // between empty and absent matters.
    for (const auto& item : std::filesystem::recursive_directory_iterator(root, ec)) {
        // Cuts off the root and the slash after it, so `root` must not end in "/": with "/t/out",
        // the path "/t/out/b/c.txt" becomes "b/c.txt".
        std::string name = item.path().string().substr(root.size() + 1);
        if (item.is_directory(ec)) name += '/';
        names.push_back(name);
    }
    // The directory iterator promises no order, so the names are sorted by their bytes. Expected
    // lists must be written in that same order.
    std::sort(names.begin(), names.end());
    return names;
}

// Corrupts a python-written ZIP (argv[1] into argv[2]): "bad-crc" flips the CRC of bad.bin in its
// local header and directory record, "cut" ends the file in the middle of bad.bin's data.
constexpr const char* kDamage = R"(import sys
data = bytearray(open(sys.argv[1], 'rb').read())
name = b'bad.bin'
at = data.find(name)
if sys.argv[3] == 'cut':
    data = data[:at + len(name) + 2000]
else:
    while at >= 0:
        if data[at - 30:at - 26] == b'PK\x03\x04': data[at - 16] ^= 0xFF
        if data[at - 46:at - 42] == b'PK\x01\x02': data[at - 30] ^= 0xFF
        at = data.find(name, at + 1)
open(sys.argv[2], 'wb').write(bytes(data))
)";

// Two kinds of damage with different outcomes. A wrong checksum costs just the entry it belongs
// to, and the entries around it stay. A file that breaks off loses everything, good.txt included,
// although its data lies before the cut.
TEST(ExtractArchive, DamagedDataFailsAndNoCutShortFileKeepsAName) {
    TempDir dir;
    const std::string sound = dir / "sound.zip";
    std::string noise;  // deflates little, so the cut lands inside its data
    for (uint32_t x = 1; noise.size() < 100000;) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined, so the same noise comes
        // out on each run. From x = 1 the first step gives 1103527590; shifted right by 16 that is
        // 16838, and 16838 % 94 = 12 makes the character 33 + 12 = 45, a "-". The results stay
        // within 33 to 126.
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(33 + (x >> 16) % 94);  // printable: the fixture passes text
    }
    ASSERT_TRUE(testing::write_zip(sound, {{"good.txt", "good"}, {"bad.bin", noise}, {"last.txt", "last"}}));
    struct Case {
        const char* damage;
        std::string error;
        std::vector<std::string> left;  // what stays in the destination
    };
    // The second text stops after the entry's name because the wording that follows is not fixed
    // here; the check below looks for a part of the message, not for equality.
    const Case cases[] = {
        {"bad-crc", "bad.bin: checksum mismatch", {"good.txt", "last.txt"}},
        {"cut", "bad.bin: ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::string damaged = dir / (std::string(c.damage) + ".zip");
        // The script finds records by the entry name that follows their fixed part. A local header
        // has 30 bytes before the name with the CRC at offset 14, hence `at - 16`; a directory
        // record has 46 bytes with the CRC at offset 16, hence `at - 30`. Both copies are flipped
        // alike, so they still agree with each other and only the data contradicts them.
        ASSERT_TRUE(testing::run_python(kDamage, {sound, damaged, c.damage}));
        const std::string out = dir / (std::string("out-") + c.damage);
        // Here the destination exists beforehand, so what is compared is its content. The
        // truncated tar test below covers a destination that the extraction would have to create.
        ASSERT_TRUE(create_dirs(out));
        Status done = extract_archive(damaged, out);
        ASSERT_FALSE(done);
        EXPECT_NE(done.error().message.find(c.error), std::string::npos) << done.error().message;
        EXPECT_EQ(tree_names(out), c.left);
    }
}

// Half of a gzip stream ends without its trailer. Although a.txt comes first in the archive, the
// call must fail and the destination folder itself must be gone.
TEST(ExtractArchive, TruncatedCompressedTarFailsWithNothingLeft) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    std::string noise;
    // The product does not wrap: 299999 * 7919 is about 2.4 billion, below 2^32. The bytes run
    // from 0 to 250 and repeat every 251 positions, so this data compresses well, unlike the noise
    // of the test above.
    for (uint32_t i = 0; i < 300000; ++i) noise += static_cast<char>((i * 7919u) % 251u);
    dir.write("src/a.txt", "a");
    dir.write("src/big.bin", noise);
    ASSERT_EQ(testing::run_argv({"bsdtar", "-czf", dir / "t.tar.gz", "-C", dir / "src", "a.txt", "big.bin"}), 0);
    Result<std::string> whole = read_whole_file(dir / "t.tar.gz");
    ASSERT_TRUE(whole);
    const std::string cut = dir.write("cut.tar.gz", whole->substr(0, whole->size() / 2));
    Status done = extract_archive(cut, dir / "out");
    ASSERT_FALSE(done);
    EXPECT_FALSE(path_exists_no_follow(dir / "out"));
}

TEST(ExtractArchive, NamesArriveAsUtf8UnderTheCLocale) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    // Needs a name: an unnamed temporary would be destroyed at the semicolon, while this object
    // lives until the test ends and so covers both extractions.
    const ThreadLocaleForNames started_under_c(kByteNames);
    TempDir dir;
    // The first name is UTF-8. The other two are not valid UTF-8, so they show what happens to
    // bytes that cannot be read that way.
    const std::string cyrillic = "\xD0\xBC\xD0\xB8\xD1\x80.txt";
    const std::string koi8 = "\xCD\xC9\xD2.txt";
    const std::string cp932 = "\x93\xFA\x96\x7B.txt";
    const std::string zip = dir / "names.zip";
    ASSERT_TRUE(testing::write_crafted_zip(zip, {{cyrillic, "utf8", 3, 0, true},
                                                 {koi8, "koi8"},
                                                 {cp932, "cp932", 0}}));
    dir.write("src/" + cyrillic, "utf8");
    // `env` sets the locale for the bsdtar process alone, so that it can read the name as UTF-8
    // while it packs. The test's own locale stays as it is.
    ASSERT_EQ(testing::run_argv({"env", "LC_ALL=C.UTF-8", "bsdtar", "-czf", dir / "names.tar.gz",
                                 "-C", dir / "src", cyrillic}),
              0);
    Status zipped = extract_archive(zip, dir / "zip-out");
    ASSERT_TRUE(zipped) << zipped.error().message;
    // The two names that are not UTF-8 arrive with their bytes unchanged. The order follows the
    // first bytes: 0x93, then 0xCD, then 0xD0.
    EXPECT_EQ(tree_names(dir / "zip-out"), (std::vector<std::string>{cp932, koi8, cyrillic}));
    EXPECT_EQ(read_text(dir / "zip-out/" + cyrillic), "utf8");
    Status tarred = extract_archive(dir / "names.tar.gz", dir / "tar-out");
    ASSERT_TRUE(tarred) << tarred.error().message;
    EXPECT_EQ(tree_names(dir / "tar-out"), (std::vector<std::string>{cyrillic}));
}

// A clash inside one archive is not an error, unlike a clash with a file that was there before:
// the second entry replaces what the first one wrote, and no second file under a changed name
// appears.
TEST(ExtractArchive, TheLaterOfTwoEntriesWithOneNameWins) {
    TempDir dir;
    const std::string zip = dir / "twice.zip";
    ASSERT_TRUE(testing::write_crafted_zip(zip, {{"same.txt", "old"}, {"same.txt", "new"}}));
    Status done = extract_archive(zip, dir / "out");
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(read_text(dir / "out/same.txt"), "new");
    EXPECT_EQ(tree_names(dir / "out"), (std::vector<std::string>{"same.txt"}));
}

// The tar makes a link d -> real, which stays inside the destination, and then names a file
// d/through.txt. Writing it would follow the link into real/, so that entry must fail, while
// real/kept.txt after it is still extracted with its time and mode.
TEST(ExtractArchive, FilesKeepTimesModesAndHolesAndNeverGoThroughALinkTheArchiveMade) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    const std::string tar = dir / "t.tar";
    ASSERT_TRUE(testing::run_python(R"(
import io, sys, tarfile
def add(t, name, kind, data=b'', **fields):
    info = tarfile.TarInfo(name); info.type = kind; info.size = len(data)
    for key, value in fields.items(): setattr(info, key, value)
    t.addfile(info, io.BytesIO(data))
with tarfile.open(sys.argv[1], 'w') as t:
    add(t, 'real', tarfile.DIRTYPE, mode=0o755)
    add(t, 'd', tarfile.SYMTYPE, linkname='real')
    add(t, 'd/through.txt', tarfile.REGTYPE, b'through')
    add(t, 'real/kept.txt', tarfile.REGTYPE, b'kept', mtime=1234567890, mode=0o640)
)",
                                    {tar}));
    Status done = extract_archive(tar, dir / "out");
    ASSERT_FALSE(done);
    EXPECT_NE(done.error().message.find("d/through.txt"), std::string::npos) << done.error().message;
    EXPECT_FALSE(path_exists_no_follow(dir / "out/real/through.txt"));
    EXPECT_EQ(read_text(dir / "out/real/kept.txt"), "kept");
    struct stat kept {};
    ASSERT_EQ(::lstat((dir / "out/real/kept.txt").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mtime, 1234567890);
    // umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The archive's mode is narrowed by the umask of the process: under 022, 0640 stays 0640;
    // under 077 it becomes 0600.
    EXPECT_EQ(kept.st_mode & 0777, 0640 & ~mask);

    // A file whose data ends in a hole: the hole is no block of data, the size still holds.
    const std::string sparse = dir / "holes/sparse.bin";
    dir.write("holes/sparse.bin", "start");
    // Growing the file from 5 bytes to 3 MiB (3145728 bytes) writes no data, so the remainder is a
    // hole.
    ASSERT_EQ(::truncate(sparse.c_str(), 3 << 20), 0);
    ASSERT_EQ(testing::run_argv({"bsdtar", "-cf", dir / "holes.tar", "-C", dir / "holes", "sparse.bin"}), 0);
    Status holes = extract_archive(dir / "holes.tar", dir / "holes-out");
    ASSERT_TRUE(holes) << holes.error().message;
    // 3145728 - 5 = 3145723 zero bytes must follow "start". An extraction that stopped after the
    // last data block would give a file of 5 bytes.
    EXPECT_EQ(read_text(dir / "holes-out/sparse.bin"), "start" + std::string((3 << 20) - 5, '\0'));
}

// The job collects failures and goes on. The result holds one text per failed archive, led by its
// path, and a failed archive leaves no folder behind.
TEST(ExtractJob, AFailedArchiveDoesNotStopTheNext) {
    TempDir dir;
    const std::string bad = dir.write("bad.zip", "not an archive at all");
    const std::string good = dir / "good.zip";
    ASSERT_TRUE(testing::write_zip(good, {{"g.txt", "good"}}));
    const std::vector<std::string> failures =
        run_extract_job({{bad, dir / "bad"}, {good, dir / "good"}},
                        {testing::built_program_path("tovimar-app")});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with(bad + ": ")) << failures[0];
    EXPECT_EQ(read_text(dir / "good/g.txt"), "good");
    EXPECT_FALSE(path_exists_no_follow(dir / "bad"));
}

TEST(ExtractJob, PairsArchivesWithFreeFoldersBesideThem) {
    TempDir dir;
    dir.write("photos/x", "");
    // The choice goes by the suffix, in any letter case, and keeps the given order. None of these
    // files exists; only the folder photos was made above.
    EXPECT_EQ(archives_among({dir / "photos.ZIP", dir / "notes.txt", dir / "a.tar.gz", dir / "README"}),
              (std::vector<std::string>{dir / "photos.ZIP", dir / "a.tar.gz"}));
    // The folder "photos" is taken, so the next free name gets " (1)".
    EXPECT_EQ(next_selected_archive(dir / "photos.zip"),
              (ArchiveExtraction{dir / "photos.zip", dir / "photos (1)"}));
}

TEST(ExtractJob, FolderNamesDropTheWholeArchiveSuffix) {
    // Compound suffixes go as a whole, but other dots stay: "v1.2.tar.gz" gives "v1.2". In
    // "tar.gz" there is no ".tar" before the ".gz", so "tar" remains. Dropping the suffix of
    // ".zip" would leave an empty folder name, so it is kept.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"proj.tar.gz", "proj"},     {"proj.tgz", "proj"},        {"proj.tar.xz", "proj"},
        {"proj.tar.bz2", "proj"},    {"proj.tar.zst", "proj"},    {"proj.TAR.GZ", "proj"},
        {"proj.tbz2", "proj"},       {"proj.txz", "proj"},        {"proj.zip", "proj"},
        {"v1.2.tar.gz", "v1.2"},     {"notes.gz", "notes"},       {"data.json.gz", "data.json"},
        {"proj.tar", "proj"},        {"a.b.zip", "a.b"},          {".zip", ".zip"},
        {"tar.gz", "tar"},           {"README", "README"},
    };
    for (const auto& [archive, folder] : cases) {
        EXPECT_EQ(extract_folder_name(archive), folder) << archive;
    }
    TempDir dir;
    dir.write("proj/x", "");
    // The suffix goes first and the number is added after that, so the result is "proj (1)" and
    // not "proj.tar (1)".
    EXPECT_EQ(next_selected_archive(dir / "proj.tar.gz"),
              (ArchiveExtraction{dir / "proj.tar.gz", dir / "proj (1)"}));
}

}  // namespace
}  // namespace tovimar
