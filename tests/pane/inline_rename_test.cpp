/*
 * Checks renaming a file in its row, from opening the input through typing to commit or cancel.
 * RenameRig lists a real temporary folder; a test opens the rename on a path, sets or types the
 * text, commits, then looks at both the pane and the disk. A committed name must show in the rows,
 * the cursor and command targets before the folder has been read again. The rename's target
 * doubles as its state: it has a value while the input is open.
 */
#include "pane/inline_rename.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pane/command_targets.h"
#include "pane/navigation_harness.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(InlineRenameName, WhatTheInputMarks) {
    struct Case {
        std::string path;
        bool is_dir;
        std::string name;
        std::optional<std::string> extension;
    };
    // The extension is what follows the last dot, so pdf and not final.pdf. There is none for a
    // folder, for a name whose only dot comes first, or for one that ends in a dot. A byte that is
    // not UTF-8 is shown as U+FFFD, written here as EF BF BD.
    const std::vector<Case> cases{
        {"/d/report.final.pdf", false, "report.final.pdf", "pdf"},
        {"/d/.bashrc", false, ".bashrc", std::nullopt},
        {"/d/a.b", true, "a.b", std::nullopt},
        {"/d/notes.", false, "notes.", std::nullopt},
        {"/d/plain", false, "plain", std::nullopt},
        {"/d/a\xff.txt", false, "a\xef\xbf\xbd.txt", "txt"},
        {"/", true, "/", std::nullopt},
    };
    for (const Case& c : cases) {
        const RenameName named = rename_name_of(c.path, c.is_dir);
        EXPECT_EQ(named.name, c.name) << c.path;
        EXPECT_EQ(named.extension, c.extension) << c.path;
    }
}

struct RenameRig : testing::NavigationHarness {
    testing::TempDir dir;
    RenameRig() {
        dir.write("report.txt", "r");
        dir.write("taken.txt", "t");
        fs::create_directory(dir / "sub");
        // Navigation comes last, so that the listing already holds the files just made.
        navigate_pane(pane, dir.path());
    }
    void open(const std::string& name) { begin_inline_rename(pane, dir / name); }
};

TEST(InlineRenameCommit, TrimmedNameRenamesAndSelectsTheNewEntry) {
    RenameRig rig;
    rig.open("report.txt");
    EXPECT_EQ(rig.pane.rename.target, rig.dir / "report.txt");
    EXPECT_EQ(rig.pane.rename.extension, "txt");
    EXPECT_TRUE(rig.pane.rename.opened);
    EXPECT_EQ(rig.pane.select.selection,
              (std::vector<PaneItemRef>{{rig.dir / "report.txt", false}}));
    rig.pane.rename.text = "  name.txt ";
    commit_inline_rename(rig.pane);
    EXPECT_EQ(rig.pane.rename.target, std::nullopt);
    EXPECT_TRUE(rig.pane.rename.closed);
    EXPECT_EQ(testing::read_text(rig.dir / "name.txt"), "r");
    EXPECT_EQ(rig.pane.select.cursor, (PaneItemRef{rig.dir / "name.txt", false}));
}

TEST(InlineRenameCommit, UnchangedNamesCloseAndRefusedOnesStayOpenWithTheReason) {
    struct Case {
        std::string text;
        std::string status;  // "" when the rename closes quietly
    };
    // The first text trims to the old name, which is no change. The blank one trims to nothing, so
    // its status ends after the colon. The s suffix keeps the bytes after the NUL; a plain literal
    // would be cut at "a".
    const std::vector<Case> cases{
        {" report.txt ", ""},
        {"   ", "invalid name: "},
        {"taken.txt", "target already exists: {dir}/taken.txt"},
        {"sub/x.txt", "invalid name: sub/x.txt"},
        {"..", "invalid name: .."},
        {"a\0b"s, "invalid name: a\0b"s},
    };
    for (const Case& c : cases) {
        RenameRig rig;
        rig.open("report.txt");
        rig.status();
        rig.pane.rename.text = c.text;
        commit_inline_rename(rig.pane);
        std::string status = c.status;
        // The folder's path is known only once the rig exists, so the table holds a marker of 5
        // characters that is replaced here.
        if (const size_t at = status.find("{dir}"); at != std::string::npos) {
            status.replace(at, 5, rig.dir.path());
        }
        EXPECT_EQ(rig.pane.rename.target.has_value(), !c.status.empty()) << c.text;
        EXPECT_EQ(rig.status(), status) << c.text;
        // A refusal must neither move the file nor overwrite the one already there.
        EXPECT_EQ(testing::read_text(rig.dir / "report.txt"), "r") << c.text;
        EXPECT_EQ(testing::read_text(rig.dir / "taken.txt"), "t") << c.text;
        EXPECT_FALSE(fs::exists(rig.dir / "sub/x.txt"));
    }
}

TEST(InlineRenameCommit, TheRowShowsTheNewNameBeforeTheFolderIsReadAgain) {
    RenameRig rig;
    rebuild_pane_rows(rig.pane);  // listed once, inline
    int reads = 0;
    // From here on reads are counted but never answered, so the new name can come only from what
    // the pane already holds.
    rig.pane.jobs.list_local = [&reads](LocalListingRequest) { ++reads; };
    rig.open("report.txt");
    rig.pane.rename.text = "renamed.txt";
    commit_inline_rename(rig.pane);
    rebuild_pane_rows(rig.pane);
    EXPECT_EQ(reads, 1);  // asked for, not answered yet
    std::vector<std::string> names;
    for (const PaneEntry& row : rig.pane.listing.rows) names.push_back(row.name);
    // The folder comes first, then the files by name, so the renamed row has also been sorted into
    // its new place.
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "renamed.txt", "taken.txt"}));
    EXPECT_EQ(rig.pane.select.cursor, (PaneItemRef{rig.dir / "renamed.txt", false}));
}

TEST(InlineRenameCommit, TheShownRowIsFoundByItsNewNameAloneBeforeTheRowsAreShapedAgain) {
    RenameRig rig;
    rebuild_pane_rows(rig.pane);
    rig.pane.jobs.list_local = [](LocalListingRequest) {};
    rig.open("report.txt");
    rig.pane.rename.text = "zz.txt";  // sorts last: the row moves
    commit_inline_rename(rig.pane);
    // There is no rebuild since the commit, so the rows are still in their old order. The lookup
    // has to find the new name anyway and no longer the old one.
    const DisplayRows rows(rig.pane);
    const std::optional<size_t> renamed = rows.index_of(PaneItemRef{rig.dir / "zz.txt", false});
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(rows[*renamed].name, "zz.txt");
    EXPECT_EQ(rows.index_of(PaneItemRef{rig.dir / "report.txt", false}), std::nullopt);
    // A command given at this moment must act on the path that now exists on the disk.
    EXPECT_EQ(command_targets(rig.pane).cursor, (PaneItemRef{rig.dir / "zz.txt", false}));
}

TEST(InlineRenameCommit, BytesThatAreNotUtf8StayWhereTheNameWasNotEdited) {
    RenameRig rig;
    const std::string latin = "caf\xE9.txt";
    rig.dir.write(latin, "c");
    // The file was written after the folder was listed, so it has to be read in before the rename
    // opens.
    refresh_pane(rig.pane);
    rig.open(latin);
    EXPECT_EQ(rig.pane.rename.starting_name, "caf\xEF\xBF\xBD.txt");
    commit_inline_rename(rig.pane);  // unchanged: nothing happens on the disk
    EXPECT_EQ(testing::read_text(rig.dir / latin), "c");

    rig.open(latin);
    // Only the extension differs from the shown name. The unedited part is mapped back to its
    // original byte, so the file on disk gets E9 and not the three bytes of U+FFFD.
    rig.pane.rename.text = "caf\xEF\xBF\xBD.md";
    commit_inline_rename(rig.pane);
    EXPECT_EQ(testing::read_text(rig.dir / "caf\xE9.md"), "c");
    EXPECT_FALSE(rig.pane.rename.target.has_value());
}

TEST(InlineRenameCommit, ArchivePaneRefuses) {
    RenameRig rig;
    rig.open("report.txt");
    // The source changes after the input was opened, so the commit itself has to check it. Unlike
    // a refused name, this refusal closes the rename.
    rig.pane.location.source = ArchiveFolderSource{rig.dir / "a.zip", ""};
    rig.pane.rename.text = "other.txt";
    commit_inline_rename(rig.pane);
    EXPECT_EQ(rig.pane.rename.target, std::nullopt);
    EXPECT_EQ(rig.status(), "archives are read-only; extract first to modify");
    EXPECT_TRUE(fs::exists(rig.dir / "report.txt"));
}

TEST(InlineRenameTyping, BackspaceAndPrintableKeys) {
    RenameRig rig;
    rig.open("report.txt");
    type_into_inline_rename(rig.pane, "\b");
    EXPECT_EQ(rig.pane.rename.text, "report.tx");
    // The two bytes of é are kept together, while the control bytes 01 and 7F are dropped.
    type_into_inline_rename(rig.pane, "é\x01\x7f");
    EXPECT_EQ(rig.pane.rename.text, "report.txé");
    rig.pane.rename.replace_on_type = true;
    // A newline adds nothing and does not use up replace_on_type: the "n" typed next still
    // replaces the whole text, though the flag was not set again.
    type_into_inline_rename(rig.pane, "\n");
    EXPECT_EQ(rig.pane.rename.text, "report.txé");
    type_into_inline_rename(rig.pane, "n");
    EXPECT_EQ(rig.pane.rename.text, "n");
    rig.pane.rename.replace_on_type = true;
    type_into_inline_rename(rig.pane, "\b");
    EXPECT_EQ(rig.pane.rename.text, "");
    // Backspace does use up the flag, so the next key would add to the text.
    EXPECT_FALSE(rig.pane.rename.replace_on_type);
}

TEST(InlineRenameCancel, ClosesWithoutTouchingTheDisk) {
    RenameRig rig;
    rig.open("report.txt");
    // With an edited text in place, a cancel that wrongly committed would show as a missing
    // report.txt.
    rig.pane.rename.text = "x";
    cancel_inline_rename(rig.pane);
    EXPECT_EQ(rig.pane.rename.target, std::nullopt);
    EXPECT_TRUE(rig.pane.rename.closed);
    EXPECT_TRUE(fs::exists(rig.dir / "report.txt"));
}

TEST(InlineRenameNewEntry, OpensTheRenameAndScrollsToTheRow) {
    RenameRig rig;
    rig.dir.write("zz.txt", "");
    // The folder was listed before zz.txt was written, so this call has to bring the rows up to
    // date before it can scroll to the new one.
    rename_new_entry(rig.pane, rig.dir / "zz.txt");
    EXPECT_EQ(rig.pane.rename.target, rig.dir / "zz.txt");
    ASSERT_TRUE(rig.pane.listing.scroll_request);
    // The index is checked through the row it points to, and at() throws if it lies outside the
    // rows.
    EXPECT_EQ(rig.pane.listing.rows.at(rig.pane.listing.scroll_request->index).name, "zz.txt");
}

}  // namespace
}  // namespace tovimar
