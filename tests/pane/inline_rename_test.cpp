#include "pane/inline_rename.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pane/navigation_harness.h"
#include "pane/pane_navigation.h"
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

TEST(InlineRenameCommit, UnchangedEmptyTakenAndRefusedNames) {
    struct Case {
        std::string text;
        bool stays_open;
    };
    const std::vector<Case> cases{
        {"report.txt", false}, {"   ", false}, {"taken.txt", true},
        {"sub/x.txt", true},   {"..", true},   {"a\0b"s, true},
    };
    for (const Case& c : cases) {
        RenameRig rig;
        rig.open("report.txt");
        rig.pane.rename.text = c.text;
        commit_inline_rename(rig.pane);
        EXPECT_EQ(rig.pane.rename.target.has_value(), c.stays_open) << c.text;
        EXPECT_EQ(testing::read_text(rig.dir / "report.txt"), "r") << c.text;
        EXPECT_EQ(testing::read_text(rig.dir / "taken.txt"), "t") << c.text;
        EXPECT_FALSE(fs::exists(rig.dir / "sub/x.txt"));
    }
}

TEST(InlineRenameCommit, ArchivePaneRefuses) {
    RenameRig rig;
    rig.open("report.txt");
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
    type_into_inline_rename(rig.pane, "é\x01\x7f");
    EXPECT_EQ(rig.pane.rename.text, "report.txé");
    rig.pane.rename.replace_on_type = true;
    type_into_inline_rename(rig.pane, "\n");
    EXPECT_EQ(rig.pane.rename.text, "report.txé");
    type_into_inline_rename(rig.pane, "n");
    EXPECT_EQ(rig.pane.rename.text, "n");
    rig.pane.rename.replace_on_type = true;
    type_into_inline_rename(rig.pane, "\b");
    EXPECT_EQ(rig.pane.rename.text, "");
    EXPECT_FALSE(rig.pane.rename.replace_on_type);
}

TEST(InlineRenameCancel, ClosesWithoutTouchingTheDisk) {
    RenameRig rig;
    rig.open("report.txt");
    rig.pane.rename.text = "x";
    cancel_inline_rename(rig.pane);
    EXPECT_EQ(rig.pane.rename.target, std::nullopt);
    EXPECT_TRUE(rig.pane.rename.closed);
    EXPECT_TRUE(fs::exists(rig.dir / "report.txt"));
}

TEST(InlineRenameNewEntry, OpensTheRenameAndScrollsToTheRow) {
    RenameRig rig;
    rig.dir.write("zz.txt", "");
    rename_new_entry(rig.pane, rig.dir / "zz.txt");
    EXPECT_EQ(rig.pane.rename.target, rig.dir / "zz.txt");
    ASSERT_TRUE(rig.pane.listing.scroll_request);
    EXPECT_EQ(rig.pane.listing.rows.at(rig.pane.listing.scroll_request->index).name, "zz.txt");
}

}  // namespace
}  // namespace tovimar
