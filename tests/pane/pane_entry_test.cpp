/*
 * Checks how a row's path is built and compared. A row either holds its own full path or joins a
 * folder string, which rows can share, with its name. path_is, equality and item_matches_row must
 * give the same answer for both forms.
 */
#include "pane/pane_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tovimar {
namespace {

PaneEntry in_folder(const std::string& folder, const std::string& name) {
    // The own path is left empty, so path() comes from folder plus name. The folder must end in a
    // slash, as the two are joined without one.
    PaneEntry row = make_pane_entry(name, "", 0, false);
    row.set_folder(std::make_shared<const std::string>(folder));
    return row;
}

TEST(PaneEntryPath, SharedFolderRowsMatchOnlyTheirOwnPath) {
    const PaneEntry row = in_folder("/data/", "ab.txt");
    EXPECT_EQ(row.path(), "/data/ab.txt");
    struct Case {
        const char* path;
        bool matches;
    };
    // The misses differ in one place: the last letter, the folder, a missing or extra character,
    // or a part that is absent.
    const Case cases[] = {
        {"/data/ab.txt", true},  {"/data/ab.txT", false}, {"/date/ab.txt", false},
        {"/data/ab.tx", false},  {"/data/ab.txtx", false}, {"/data/", false},
        {"", false},             {"/data/xab.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(row.path_is(c.path), c.matches) << c.path;
}

TEST(PaneEntryPath, OwnPathsAndSharedFoldersCompareByTheirPaths) {
    const PaneEntry own = make_pane_entry("ab.txt", "/data/ab.txt", 0, false);
    EXPECT_TRUE(own.path_is("/data/ab.txt"));
    EXPECT_FALSE(own.path_is("/data/ab"));
    // Equality looks at the resulting path, not at how the row stores it.
    EXPECT_EQ(own, in_folder("/data/", "ab.txt"));
    EXPECT_NE(own, in_folder("/other/", "ab.txt"));
    EXPECT_TRUE(PaneEntry().path_is(""));
    EXPECT_FALSE(PaneEntry().path_is("/"));
}

TEST(PaneEntryPath, ItemsMatchRowsByPathAndFolderFlag) {
    PaneEntry folder = in_folder("/data/", "docs");
    folder.is_dir = true;
    // A file and a folder with the same path are different items, so the flag has to agree too.
    EXPECT_TRUE(item_matches_row({"/data/docs", true}, folder));
    EXPECT_FALSE(item_matches_row({"/data/docs", false}, folder));
    EXPECT_FALSE(item_matches_row({"/data/doc", true}, folder));
}

}  // namespace
}  // namespace tovimar
