/*
 * Creates real files, folders and links in temporary folders, lists them with list_directory and
 * checks the rows' order, names, paths, sizes, kinds and times. The first flag of list_directory
 * includes hidden entries and the second puts folders before files. For larger or trickier sets
 * the expected order is worked out separately, by sorting on the lower-case name, and then
 * compared with the listing. Failure shows only in read_local_folder, which returns an error where
 * list_directory returns an empty list.
 */
#include "pane/list_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "data/text_format.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "pane/kind_text.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

std::vector<std::string> names_of(const std::vector<PaneEntry>& rows) {
    std::vector<std::string> names;
    for (const PaneEntry& row : rows) names.push_back(row.name);
    return names;
}

// 20 folders, 579 numbered files and "zzz.txt" make the 600 rows. Capitals alternate with small
// letters in the names, so a byte-wise sort would split them into two groups and fail the
// comparison.
TEST(ListDirectoryRead, SixHundredEntriesAllListedFoldersFirstByLowerCase) {
    TempDir dir;
    std::vector<std::string> folders, files;
    for (int i = 0; i < 20; ++i) {
        const std::string name = (i % 2 ? "Dir" : "dir") + std::to_string(100 + i);
        ASSERT_EQ(::mkdir((dir / name).c_str(), 0755), 0);
        folders.push_back(name);
    }
    for (int i = 0; i < 579; ++i) {
        const std::string name = (i % 3 ? "File" : "file") + std::to_string(1000 + i) + ".txt";
        dir.write(name, "x");
        files.push_back(name);
    }
    dir.write("zzz.txt", "last");
    files.push_back("zzz.txt");
    // The cast to unsigned char is required because std::tolower is undefined for negative char
    // values. Plain ASCII lowering is enough for these names. The numbers are unique and of fixed
    // width, starting at 100 and 1000, so no two keys tie and an unstable std::sort gives one
    // definite order.
    const auto lower_order = [](const std::string& a, const std::string& b) {
        std::string la = a, lb = b;
        for (char& c : la) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : lb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return la < lb;
    };
    std::sort(folders.begin(), folders.end(), lower_order);
    std::sort(files.begin(), files.end(), lower_order);
    std::vector<std::string> expected = folders;
    expected.insert(expected.end(), files.begin(), files.end());

    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, true);
    ASSERT_EQ(rows.size(), 600u);
    EXPECT_EQ(names_of(rows), expected);
    EXPECT_EQ(rows.back().name, "zzz.txt");
    EXPECT_EQ(rows.back().path(), dir / "zzz.txt");
    // The size is the four bytes of "last"; a folder row reports 0 whatever the file system says
    // about the folder itself.
    EXPECT_EQ(rows.back().size, 4u);
    EXPECT_TRUE(rows.front().is_dir);
    EXPECT_EQ(rows.front().size, 0u);

    // Without folders first the two kinds mix by name.
    const std::vector<PaneEntry> mixed = list_directory(dir.path(), true, false);
    ASSERT_EQ(mixed.size(), 600u);
    // "dir" sorts before "file", so the 20 folders still fill indexes 0 to 19 and index 20 holds
    // the first file. For i = 0 both loops pick the small-letter spelling, hence "dir100" and
    // "file1000.txt".
    EXPECT_EQ(mixed.front().name, "dir100");
    EXPECT_EQ(mixed[20].name, "file1000.txt");
}

TEST(ListDirectoryRead, HiddenEntries) {
    TempDir dir;
    dir.write(".hidden", "");
    dir.write("shown", "");
    ASSERT_EQ(::mkdir((dir / ".cache").c_str(), 0755), 0);
    const std::vector<PaneEntry> all = list_directory(dir.path(), true, true);
    // The hidden folder comes first because folders lead, not because of its dot. A leading dot is
    // what marks a row hidden, for folders and files alike.
    EXPECT_EQ(names_of(all), (std::vector<std::string>{".cache", ".hidden", "shown"}));
    EXPECT_TRUE(all[0].hidden);
    EXPECT_TRUE(all[1].hidden);
    EXPECT_FALSE(all[2].hidden);
    EXPECT_EQ(names_of(list_directory(dir.path(), false, true)),
              (std::vector<std::string>{"shown"}));
}

// A link to a folder lists as a folder marked as a link and sorts with the folders; every other
// link is a file row, marked broken when it leads nowhere.
TEST(ListDirectoryRead, LinkRowsByWhereTheyLead) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    dir.write("a.txt", "a");
    // symlink does not check its target, so the broken links can be created too. They fail to
    // resolve in three ways: "dangling" has no target, "loop" points to itself, and "via-file"
    // goes through a regular file as if it were a folder. "chain" reaches the folder through a
    // second link, so the whole chain has to be followed.
    const std::pair<const char*, const char*> links[] = {
        {"to-real", "real"},     {"chain", "to-real"}, {"to-file", "a.txt"},
        {"dangling", "missing"}, {"loop", "loop"},     {"via-file", "a.txt/inner"},
    };
    for (const auto& [name, target] : links) {
        ASSERT_EQ(::symlink(target, (dir / name).c_str()), 0) << name;
    }
    struct Case {
        const char* name;
        bool is_dir;
        LinkKind link;
        const char* kind;
    };
    // The table stands in listing order, folders first and then by name, because rows are matched
    // to it by index. "to-file" has the kind "File" since its own name has no extension; the
    // ".txt" of its target is not used.
    const Case cases[] = {
        {"chain", true, LinkKind::to_folder, "link"},
        {"real", true, LinkKind::none, "Folder"},
        {"to-real", true, LinkKind::to_folder, "link"},
        {"a.txt", false, LinkKind::none, "txt"},
        {"dangling", false, LinkKind::broken, "broken link"},
        {"loop", false, LinkKind::broken, "broken link"},
        {"to-file", false, LinkKind::to_file, "File"},
        {"via-file", false, LinkKind::broken, "broken link"},
    };
    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, true);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(rows[i].name, c.name) << i;
        EXPECT_EQ(rows[i].is_dir, c.is_dir) << c.name;
        EXPECT_EQ(rows[i].link, c.link) << c.name;
        EXPECT_EQ(kind_text(rows[i], ""), c.kind) << c.name;
        EXPECT_EQ(rows[i].path(), dir / c.name);
        // The row's own facts are the link's: a link to a folder weighs nothing.
        if (c.link != LinkKind::none) {
            // The mode has to come from the link itself, as lstat gives it; following the link
            // would report the target's type instead.
            EXPECT_TRUE(S_ISLNK(rows[i].mode)) << c.name;
        }
        if (c.is_dir) {
            EXPECT_EQ(rows[i].size, 0u) << c.name;
        }
    }
}

TEST(ListDirectoryRead, UnreadableFoldersListAsEmpty) {
    TempDir dir;
    dir.write("plain.txt", "x");
    // Mode 0000 denies reading to ordinary users. The mode is put back to 0755 at the end, so that
    // the folder can be opened again.
    ASSERT_EQ(::mkdir((dir / "locked").c_str(), 0000), 0);
    const std::string cases[] = {dir / "plain.txt", dir / "missing"};
    for (const std::string& path : cases) {
        EXPECT_TRUE(list_directory(path, true, true).empty()) << path;
        EXPECT_FALSE(read_local_folder(path).ok()) << path;
    }
    if (::geteuid() != 0) {  // root reads it anyway
        EXPECT_TRUE(list_directory(dir / "locked", true, true).empty());
    }
    ::chmod((dir / "locked").c_str(), 0755);
}

TEST(ListDirectoryRead, InvalidUtf8NameShowsReplacementAndItsPathStillOpens) {
    TempDir dir;
    const std::string raw =
        "bad\xff"
        "name.txt";
    dir.write(raw, "content");
    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, true);
    ASSERT_EQ(rows.size(), 1u);
    // The lone byte FF is not valid UTF-8 and is shown as U+FFFD, encoded EF BF BD. The path must
    // keep the raw byte, since a path built from the shown name would lead to a file that does not
    // exist.
    EXPECT_EQ(rows[0].name, "bad\xEF\xBF\xBDname.txt");
    EXPECT_EQ(rows[0].path(), dir / raw);
    EXPECT_EQ(read_text(rows[0].path()), "content");
}

TEST(ListDirectoryRead, GreekNamesOrderByTheirFullLowerCase) {
    TempDir dir;
    // Full lower case gives the final sigma (CF 82) to the capital name, which sorts it before
    // the literal small sigma (CF 83); byte order of the raw names would put "Β" second.
    for (const char* name : {"\xCE\xB1\xCF\x83", "\xCE\x92", "\xCE\x91\xCE\xA3"})
        dir.write(name, "");
    // The lower-case keys are CE B1 CF 82, CE B1 CF 83 and CE B2. The first two share two bytes
    // and differ only in the last one, and both stay below the beta.
    EXPECT_EQ(names_of(list_directory(dir.path(), true, true)),
              (std::vector<std::string>{"\xCE\x91\xCE\xA3", "\xCE\xB1\xCF\x83", "\xCE\x92"}));
}

TEST(ListDirectoryRead, NamesSharingLongPrefixesOrderByTheWholeLowerCaseTiesInFolderOrder) {
    TempDir dir;
    // Prefixes of eight bytes and more, a name that is another's prefix, case twins, a byte
    // above ASCII right after a shared prefix, and an invalid byte.
    for (const char* name :
         {"abcdefgh", "abcdefghij", "ABCDEFGHI", "abcdefgh.txt", "abcdefg", "a", "A.b",
          "abcdefghÃ©", "ABCDEFGHÃx", "abcdefghÿ", "abcdefgz", "README", "readme",
          "ReadMe", "readme2"}) {
        dir.write(name, "");
    }
    // The folder's own order, then a stable sort by the lower case of the shown name.
    std::vector<std::pair<std::string, std::string>> expected;
    // The iterator's order is unspecified, but the expected ties depend on it, so the folder must
    // stay unchanged between this loop and the listing below.
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        const std::string raw = item.path().filename().string();
        expected.emplace_back(to_lower_unicode(to_valid_utf8(raw)), dir / raw);
    }
    // "README", "readme" and "ReadMe" all have the key "readme". Only a stable sort keeps them in
    // the order in which the folder returned them.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> expected_paths;
    for (const auto& [lower, path] : expected) expected_paths.push_back(path);

    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, false);
    std::vector<std::string> listed_paths;
    for (const PaneEntry& row : rows) {
        // Paths are compared because they hold the raw file names, which stay distinct even where
        // invalid bytes are replaced in the shown name.
        listed_paths.push_back(row.path());
        // The stored key must match the lower case of the shown name, not of the raw bytes, or the
        // sort would disagree with what is displayed.
        EXPECT_EQ(row.name_lower, to_lower_unicode(row.name)) << row.path();
    }
    EXPECT_EQ(listed_paths, expected_paths);
}

// Large folders are stat'ed, sorted and made into rows in slices on several threads; the
// order, sizes and kinds must not depend on where the slices cut.
TEST(ListDirectoryRead, ALargeFolderListsAsOneThreadWould) {
    struct stat shm {};
    // The memory-backed folder is preferred because creating 120,000 entries on a disk may be
    // slow; where it does not exist, the usual temporary folder is used.
    TempDir dir(::stat("/dev/shm", &shm) == 0 ? std::string("/dev/shm")
                                              : std::filesystem::temp_directory_path().string());
    constexpr int kEntries = 120'000;
    // 7919 shares no factor with 120,000, so each i gets a number of its own and no name is
    // created twice. The creation order is far from the sorted order: i = 1 gives 7919 and i = 16
    // gives 6704. The largest product, about 950 million, still fits in an int.
    for (int i = 0; i < kEntries; ++i) {
        // Long shared prefixes, case twins and a folder every 97th entry.
        const std::string name = (i % 4 ? "Photo 2024-" : "photo 2024-") +
                                 std::to_string(i * 7919 % kEntries) + (i % 2 ? ".JPG" : ".jpg");
        if (i % 97 == 0) {
            ASSERT_EQ(::mkdir((dir / name).c_str(), 0755), 0);
            continue;
        }
        const int fd = ::open((dir / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate gives the file a length of 0 to 12 bytes without writing data. The varying
        // sizes reveal a row that was paired with another entry's stat result.
        ASSERT_EQ(::ftruncate(fd, i % 13), 0);
        ::close(fd);
    }
    struct Expected {
        std::string lower, path;
        uint64_t size = 0;
        bool is_dir = false;
    };
    std::vector<Expected> expected;
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        const std::string raw = item.path().filename().string();
        const bool is_dir = item.is_directory();
        // Folders are expected with size 0, and file_size is asked for files only. The names are
        // plain ASCII, so the raw name can be lowered without first replacing invalid bytes.
        expected.push_back({to_lower_unicode(raw), dir / raw, is_dir ? 0 : item.file_size(), is_dir});
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& x, const Expected& y) { return x.lower < y.lower; });

    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, false);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // ASSERT stops at the first wrong row; one shifted entry could otherwise print a failure
        // for each of the rows after it.
        ASSERT_EQ(rows[i].path(), expected[i].path) << i;
        ASSERT_EQ(rows[i].size, expected[i].size) << i;
        ASSERT_EQ(rows[i].is_dir, expected[i].is_dir) << i;
    }
}

TEST(ListDirectoryRead, TimesAreFileTimeTicks) {
    TempDir dir;
    dir.write("f", "");
    // The first element is the access time and the second the modification time. A tick is 100 ns,
    // so the extra 500 ns must come out as 5 ticks, which a conversion in whole seconds or
    // microseconds would lose.
    const timespec times[2] = {{0, 0}, {1'000'000'000, 500}};  // 2001-09-09 01:46:40 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);
    const std::vector<PaneEntry> rows = list_directory(dir.path(), true, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].modified, kUnixEpochFiletime + 1'000'000'000ULL * 10'000'000 + 5);
    // Not every file system reports a creation time, so its absence is accepted. utimensat sets
    // only the access and modification times, so a reported creation time should be near the
    // present, not in 2001.
    if (rows[0].created) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const uint64_t now_ticks =
            kUnixEpochFiletime +
            static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count()) *
                10'000'000;
        // The current time is cut to whole seconds, so a file made at 12.4 s may be compared with
        // 12 s. The added second covers that fraction; the lower bound leaves an hour.
        EXPECT_LE(*rows[0].created, now_ticks + 10'000'000);
        EXPECT_GT(*rows[0].created, now_ticks - 3600ULL * 10'000'000);
    }
}

}  // namespace
}  // namespace tovimar
