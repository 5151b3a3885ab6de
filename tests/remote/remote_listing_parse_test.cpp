#include <gtest/gtest.h>

#include "remote/remote_listing.h"

namespace tovimar {
namespace {

std::vector<std::string> names(const std::vector<RemoteEntry>& rows) {
    std::vector<std::string> out;
    for (const RemoteEntry& row : rows) out.push_back(row.name);
    return out;
}

// Each line's name column as GNU ls writes it with --quoting-style=escape, and the exact bytes.
TEST(RemoteListingParse, EscapedNamesComeBackAsExactBytes) {
    const std::pair<const char*, std::string> cases[] = {
        {"a\\ \\ b", "a  b"},
        {"\\ lead", " lead"},
        {"trail\\ ", "trail "},
        {"q'x", "q'x"},
        {"d\"q", "d\"q"},
        {"$(x)", "$(x)"},
        {"tab\\there", "tab\there"},
        {"nl\\nx", "nl\nx"},
        {"-lead", "-lead"},
        {"back\\\\slash", "back\\slash"},
        {"ff\\377", "ff\xff"},
        {"x\\ ->\\ y", "x -> y"},
        {"\\303\\274", "\xc3\xbc"},
        {"\xc3\xbc", "\xc3\xbc"},
        {"cr\\r", "cr\r"},
    };
    for (const auto& [column, bytes] : cases) {
        const std::string line =
            std::string("-rw-r--r--  1 u g    7 Dec 16 14:22 ") + column + "\n";
        const auto rows = *parse_remote_listing(line, "/srv", LsQuoting::escape);
        ASSERT_EQ(rows.size(), 1u) << column;
        EXPECT_EQ(rows[0].name, bytes) << column;
        EXPECT_EQ(rows[0].path, "/srv/" + bytes) << column;
        EXPECT_EQ(rows[0].size, 7u);
        EXPECT_EQ(rows[0].modified, "Dec 16 14:22");
        EXPECT_EQ(rows[0].permissions, "-rw-r--r--");
    }
}

TEST(RemoteListingParse, ArrowIsCutOnLinkRowsOnly) {
    const std::string output =
        "lrwxrwxrwx 1 u g 7 Dec 16 14:22 link\\ to\\ dir -> realdir\n"
        "lrwxrwxrwx 1 u g 6 Dec 16 14:22 l2 -> x\\ ->\\ y\n"
        "-rw-r--r-- 1 u g 0 Dec 16 14:22 x\\ ->\\ y\n"
        "lrwxrwxrwx 1 u g 6 Dec 16 14:22 a\\ ->\\ b -> c\n";
    const auto rows = *parse_remote_listing(output, ".", LsQuoting::escape);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"a -> b", "l2", "link to dir", "x -> y"}));
    for (const RemoteEntry& row : rows) EXPECT_FALSE(row.is_dir) << row.name;
    EXPECT_EQ(rows[1].path, "l2");

    const std::string plain =
        "-rw-r--r-- 1 u g 0 Dec 16 14:22 x -> y\n"
        "lrwxrwxrwx 1 u g 6 Dec 16 14:22 docs -> /srv/docs\n";
    EXPECT_EQ(names(*parse_remote_listing(plain, "/", LsQuoting::plain)),
              (std::vector<std::string>{"docs", "x -> y"}));
}

TEST(RemoteListingParse, SkipsWhatIsNoRowAndSortsFoldersFirstByBytes) {
    const std::string output =
        "total 8\n"
        "drwxr-xr-x  3 u g 4096 Dec 16 14:22 .\n"
        "drwxr-xr-x  3 u g 4096 Dec 16 14:22 ..\n"
        "-rw-r--r--  1 u g    1 Dec 16 14:22 b\r\n"
        "-rw-r--r--  1 u g 1,024 Dec 16 14:22 A\n"
        "-rw-r--r--  1 u g    3 Dec 16 14:22 a\n"
        "drwxr-xr-x  2 u g 4096 Jan  1  2020 z\n"
        "crw-rw-rw-  1 u g 1, 3 Dec 16 14:22 null\n"
        "prw-r--r--  1 u g    0 Dec 16 14:22 fifo\n"
        "-rw-r--r--  1 u g    0 Dec 16 14:22\n"
        "\n"
        "-rw-r--r--  1 u g    0 Dec 16 14:22 ab\n";
    const auto rows = *parse_remote_listing(output, "/srv", LsQuoting::escape);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"z", "A", "a", "ab", "b"}));
    EXPECT_TRUE(rows[0].is_dir);
    EXPECT_EQ(rows[0].modified, "Jan 1 2020");
    EXPECT_EQ(rows[1].size, 0u);  // "1,024" is not a plain number
    EXPECT_EQ(rows[4].size, 1u);
}

TEST(RemoteListingParse, PlainNamesKeepTheirBlanks) {
    const std::string output = "-rw-r--r-- 1 u g 0 Dec 16 14:22  two  blanks \n";
    const auto rows = *parse_remote_listing(output, ".", LsQuoting::plain);
    EXPECT_EQ(names(rows), (std::vector<std::string>{" two  blanks "}));
}

TEST(RemoteListingParse, OutputWithNoLsLineIsAnErrorNotAnEmptyFolder) {
    const std::vector<std::pair<std::string, std::string>> failing = {
        {"\nHello from the server\nrw 1 2\n", "Hello from the server"},
        {"drwxr-xr-x\n", "drwxr-xr-x"},
        {std::string(300, 'x'), std::string(200, 'x')},
        {"bad\xff\n", "bad\xef\xbf\xbd"},
    };
    for (const auto& [output, first_bad] : failing) {
        const auto rows = parse_remote_listing(output, "/srv", LsQuoting::escape);
        ASSERT_FALSE(rows) << output;
        EXPECT_EQ(rows.error().message, "cannot read the remote listing: " + first_bad);
    }
    for (const std::string empty :
         {"", "\n", "total 0\n", "total 0\ndrwxr-xr-x 2 u g 40 Dec 16 14:22 .\nnoise\n"}) {
        const auto rows = parse_remote_listing(empty, "/srv", LsQuoting::escape);
        ASSERT_TRUE(rows) << empty;
        EXPECT_TRUE(rows->empty()) << empty;
    }
}

}  // namespace
}  // namespace tovimar
