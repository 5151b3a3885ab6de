/*
 * The tests here check the rows of file details for local paths, remote entries and archive
 * entries. Details are built by one function per source, turned into label and value rows by
 * details_rows(), and mostly compared through the by_label() map. Local cases create real files
 * and links in a temporary folder, since times, modes and link targets come from the file system.
 * Remote and archive cases pass listing rows by hand and need no server or archive. Values that
 * are not known show a dash, while optional rows are left out altogether.
 */
#include "preview/file_details.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::ScopedEnv;
using testing::set_mtime;
using testing::TempDir;

// The result is 44 bytes long: 8 of signature, 8 of chunk length and type, 8 for the two sizes and
// 20 of padding. The Size row of the PNG test relies on that sum.
std::string png_header(uint32_t w, uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The length is given explicitly because the literal begins with NUL bytes, which would
    // otherwise end the string at once.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        // PNG stores numbers with the high byte first, so 1920 becomes 00 00 07 80.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xFF);
    }
    return bytes + std::string(20, '\0');
}

// The map loses the order of the rows, and a repeated label would keep its last value, so the test
// of the order reads details_rows() itself.
std::map<std::string, std::string> by_label(const FileDetails& details) {
    std::map<std::string, std::string> rows;
    for (const DetailsRow& row : details_rows(details)) rows[row.label] = row.value;
    return rows;
}

TEST(LocalFileDetails, PngRowsInOrderWithLocalTimeAndDimensions) {
    ScopedEnv env;
    // The zone has to be set and read by tzset before the details are made, because the Modified
    // text is formatted in local time.
    env.set("TZ", "Asia/Shanghai");
    ::tzset();
    TempDir dir;
    const std::string png = dir.write("shot.png", png_header(1920, 1080));
    set_mtime(png, 1'700'000'123);  // 2023-11-14 22:15:23 UTC
    const FileDetails details = local_file_details(png);
    std::vector<std::string> labels;
    for (const DetailsRow& row : details_rows(details)) labels.push_back(row.label);
    const std::vector<std::string> expected_start{"Path", "Type", "Size", "Location", "Modified"};
    // Guards the begin() + 5 below. Later rows are not compared by position, since a Created row
    // depends on whether the file system records birth times.
    ASSERT_GE(labels.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5), expected_start);
    const auto rows = by_label(details);
    EXPECT_EQ(rows.at("Path"), png);
    EXPECT_EQ(rows.at("Location"), dir.path());
    // Shanghai is eight hours ahead of UTC, so 22:15:23 turns into 06:15:23 on the next day.
    EXPECT_EQ(rows.at("Modified"), "2023-11-15 06:15:23");
    EXPECT_EQ(rows.at("Dimensions"), "1920 x 1080");
    EXPECT_EQ(rows.at("Size"), "44 B");
    EXPECT_EQ(rows.count("Attributes"), 0u);
    EXPECT_EQ(rows.count("Link target"), 0u);
    // The C library keeps the zone it has read, so tzset must run again after the change or later
    // tests in this process would still format in the old one.
    env.set("TZ", std::nullopt);
    ::tzset();
}

TEST(LocalFileDetails, LinksReadOnlyFilesAndUnreadablePaths) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "target").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    const std::string locked = dir.write("locked.txt", "x");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);

    const auto link = by_label(local_file_details(dir / "link"));
    // The attributes describe the link itself as well as its target, while Type and Size follow
    // the target and show a folder.
    EXPECT_EQ(link.at("Attributes"), "dir \u00b7 symlink");
    EXPECT_EQ(link.at("Link target"), dir / "target");
    EXPECT_EQ(link.at("Size"), "\u2014");
    EXPECT_EQ(link.at("Type"), "Folder");

    EXPECT_EQ(by_label(local_file_details(locked)).at("Attributes"), "read-only");

    // A path that cannot be read still gives details: Size and Modified hold a dash, and Created
    // and Dimensions are missing despite the image extension.
    const FileDetails missing = local_file_details(dir / "gone.png");
    const auto gone = by_label(missing);
    EXPECT_EQ(gone.at("Size"), "\u2014");
    EXPECT_EQ(gone.at("Modified"), "\u2014");
    EXPECT_EQ(gone.count("Created"), 0u);
    EXPECT_EQ(gone.count("Dimensions"), 0u);
    EXPECT_FALSE(missing.is_folder);
}

TEST(LocalFileDetails, TheSamePathIsServedFromTheCacheUntilAnotherIsShown) {
    TempDir dir;
    const std::string a = dir.write("a.txt", "12345");
    const std::string b = dir.write("b.txt", "1");
    EXPECT_EQ(local_file_details(a).size, "5 B");
    // The file doubles in length under the same path, so a second "5 B" can come only from the
    // cache.
    dir.write("a.txt", "1234567890");
    EXPECT_EQ(local_file_details(a).size, "5 B");
    // The result is not needed; the call makes another path the latest one, after which a.txt is
    // read anew.
    local_file_details(b);
    EXPECT_EQ(local_file_details(a).size, "10 B");
}

TEST(LocalFileDetails, NoCreatedRowOnTmpfsWithoutBirthTimes) {
    struct statx st {};
    TempDir dir("/dev/shm");
    const std::string file = dir.write("f.txt", "x");
    // statx succeeds even when it has no birth time to give, so the returned mask has to be
    // checked and not just the return value.
    ASSERT_EQ(::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &st), 0);
    if (st.stx_mask & STATX_BTIME) GTEST_SKIP() << "this kernel's tmpfs records birth times";
    EXPECT_EQ(local_file_details(file).created, std::nullopt);
}

TEST(EntryDetails, RemoteAndArchiveRows) {
    RemoteTarget location{"host", "ann", "", "", "/srv/data", 2222};
    // The size of 0 must not show up as "0 B", because the row is a folder.
    const RemoteEntry row{"logs", "/srv/data/logs", "drwx", "2024-01-02 03:04", 0, true};
    const auto remote = by_label(remote_file_details(location, "/srv/data/logs", true, &row));
    EXPECT_EQ(remote.at("Path"), "sftp://ann@host:2222/srv/data/logs");
    EXPECT_EQ(remote.at("Location"), "sftp://ann@host:2222/srv/data");
    EXPECT_EQ(remote.at("Size"), "\u2014");
    EXPECT_EQ(remote.at("Modified"), "2024-01-02 03:04");
    EXPECT_EQ(remote.at("Attributes"), "remote (no recycle bin) \u00b7 dir");
    EXPECT_EQ(remote.count("Created"), 0u);

    // Without a user the address loses the "ann@" part including its separator, and without a
    // listing row there is no time to show.
    location.user.clear();
    const auto unlisted = by_label(remote_file_details(location, "/srv/data/x.txt", false, nullptr));
    EXPECT_EQ(unlisted.at("Path"), "sftp://host:2222/srv/data/x.txt");
    EXPECT_EQ(unlisted.at("Modified"), "\u2014");

    const ArchiveListingRow entry{"a.txt", "docs/a.txt", 2048, false};
    const auto archive = by_label(archive_file_details("/t/b.zip", "docs/a.txt", false, &entry));
    EXPECT_EQ(archive.at("Path"), "archive:///t/b.zip!/docs/a.txt");
    EXPECT_EQ(archive.at("Location"), "archive:///t/b.zip!/docs");
    EXPECT_EQ(archive.at("Size"), "2.0 KB");
    EXPECT_EQ(archive.at("Modified"), "\u2014");
    EXPECT_EQ(archive.at("Attributes"), "archive \u00b7 read-only");
    // An entry at the top has no folder inside the archive, so its location ends at the "!" with
    // no slash after it.
    const auto top = by_label(archive_file_details("/t/b.zip", "docs", true, nullptr));
    EXPECT_EQ(top.at("Location"), "archive:///t/b.zip!");
    EXPECT_EQ(top.at("Attributes"), "archive \u00b7 read-only \u00b7 dir");
}

}  // namespace
}  // namespace tovimar
