/*
 * Sends YaziCommand values through dispatch_yazi_command and checks what changed in the pane, the
 * shell and the status line. YaziFixture fills the folder with three empty files and refreshes the
 * pane, so the rows are known before a command runs. State carries over from step to step inside a
 * fixture, which makes the order of the steps part of each test. Sort and hidden changes are also
 * read back with load_yazi_config, to show that they were stored and not just applied in memory.
 */
#include "commands/yazi_command_dispatch.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "data/yazi_config.h"
#include "pane/pane_select_ops.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

struct YaziFixture : CommandFixture {
    YaziFixture() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.write(name, "");
        // The refresh follows the writes, so the listing holds all three names before a test looks
        // at it.
        refresh_pane(pane());
    }
    void run(YaziCommand command) { dispatch_yazi_command(state, command); }
};

TEST(YaziCommandDispatch, HistoryStepsSayWhenTheyCannotMove) {
    YaziFixture f;
    // Clearing the back history makes the first step impossible, whatever the fixture's setup
    // recorded there.
    f.pane().location.back_history.clear();
    const std::string here = f.pane().location.current_location;
    f.run(YaziCommand::back);
    EXPECT_EQ(f.status(), "no previous location");
    EXPECT_EQ(f.pane().location.current_location, here);
    f.run(YaziCommand::forward);
    EXPECT_EQ(f.status(), "no next location");
    navigate_pane(f.pane(), "/");
    f.run(YaziCommand::leave);
    EXPECT_EQ(f.status(), "already at the top folder");
    // The refused leave must not have added a history entry: one step back goes from "/" straight
    // to the starting folder.
    f.run(YaziCommand::back);
    EXPECT_EQ(f.pane().location.current_location, here);
}

TEST(YaziCommandDispatch, SelectionCommands) {
    YaziFixture f;
    f.run(YaziCommand::toggle);  // no cursor item: nothing, no text
    EXPECT_TRUE(f.pane().select.selection.empty());
    EXPECT_EQ(f.status(), "");

    f.run(YaziCommand::select_all);
    EXPECT_EQ(f.pane().select.selection.size(), 3u);
    EXPECT_EQ(f.status(), "selected all");
    // Gives the anchor whatever cursor select_all left, so the check below covers both fields.
    f.pane().select.range_anchor = f.pane().select.cursor;
    f.run(YaziCommand::toggle_all_off);
    EXPECT_TRUE(f.pane().select.selection.empty());
    EXPECT_FALSE(f.pane().select.cursor || f.pane().select.range_anchor);

    // With no cursor, the first down counts from the first row and does not land on it: the steps
    // go to b.txt, c.txt and back to b.txt.
    f.run(YaziCommand::arrow_down);
    f.run(YaziCommand::arrow_down);
    f.run(YaziCommand::arrow_up);
    EXPECT_EQ(f.pane().select.cursor->path, f.dir / "b.txt");
    // The arrow steps had already selected the row they reached, so toggling it empties the
    // selection.
    f.run(YaziCommand::toggle);
    EXPECT_TRUE(f.pane().select.selection.empty());

    f.run(YaziCommand::visual);
    EXPECT_EQ(f.status(), "visual mode on");
    f.run(YaziCommand::visual);
    EXPECT_EQ(f.status(), "visual mode off");
}

TEST(YaziCommandDispatch, FilterFocusFilterAndGoTo) {
    for (YaziCommand command : {YaziCommand::filter, YaziCommand::focus_filter}) {
        YaziFixture f;
        // Find mode is switched on first because the two modes exclude each other: entering filter
        // mode has to end it.
        f.pane().select.find_mode = true;
        f.run(command);
        EXPECT_TRUE(f.pane().select.filter_mode);
        EXPECT_FALSE(f.pane().select.find_mode);
        EXPECT_EQ(f.status(), "filter mode: type to filter, Esc clears");
    }
    YaziFixture f;
    f.run(YaziCommand::cd);
    EXPECT_TRUE(f.state.goto_prefix_pending);
    EXPECT_EQ(f.status(), "go to \u2014 h home \u00b7 c config \u00b7 space path");
    // The go-to prefix from cd is still pending here, so a single escape has to clear both it and
    // the palette.
    f.state.palette_open = true;
    f.run(YaziCommand::escape);
    EXPECT_FALSE(f.state.goto_prefix_pending || f.state.palette_open);
    f.run(YaziCommand::refresh);
    EXPECT_EQ(f.status(), "refreshed");
}

TEST(YaziCommandDispatch, RemoveAsksAndRenameOpensTheInlineRename) {
    YaziFixture f;
    f.point_at("a.txt");
    f.run(YaziCommand::rename);
    EXPECT_EQ(f.pane().rename.target, f.dir / "a.txt");
    // Ends the inline rename so that remove does not run in the middle of an edit.
    f.pane().rename = {};
    f.state.current_settings.delete_ask_first = true;
    f.run(YaziCommand::remove);
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.confirm_targets, std::vector<std::string>{f.dir / "a.txt"});
}

TEST(YaziCommandDispatch, SortCycleReadsSynonymsAndWritesYaziToml) {
    // The cycle runs alphabetical, natural, size, mtime, btime, extension, random and round again.
    // The old value is trimmed and its case ignored, so " Natural " gives size. "modified" counts
    // as mtime, "birth" as btime and "kind" as extension. An empty or unknown word leads to
    // alphabetical.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" Natural ", "size"},   {"alphabetical", "natural"}, {"size", "mtime"},
        {"modified", "btime"},   {"birth", "extension"},      {"kind", "random"},
        {"random", "alphabetical"}, {"", "alphabetical"},     {"x", "alphabetical"},
    };
    for (const auto& [from, to] : cases) {
        YaziFixture f;
        f.state.yazi_config.sort_by = from;
        f.run(YaziCommand::sort);
        EXPECT_EQ(f.state.yazi_config.sort_by, to) << from;
        EXPECT_EQ(f.status(), "sort: " + to) << from;
        EXPECT_EQ(load_yazi_config().sort_by, to) << from;
        for (const PanePtr& pane : f.state.center_shell->pane_entities_in_tree_order()) {
            EXPECT_EQ(pane->view.sort_mode, parse_sort_key(to)) << from;
        }
    }
}

TEST(YaziCommandDispatch, HiddenToggleHidesDotFilesInEveryPaneSilently) {
    YaziFixture f;
    f.dir.write(".dot", "");
    f.state.yazi_config.show_hidden = true;
    f.run(YaziCommand::refresh);
    // Rebuilds the rows before reading them, so each call reflects the current show_hidden setting
    // and not rows left from before a toggle.
    const auto names = [&] {
        std::vector<std::string> out;
        rebuild_pane_rows(f.pane());
        for (const PaneEntry& row : f.pane().listing.rows) out.push_back(row.name);
        return out;
    };
    EXPECT_EQ(names().front(), ".dot");
    // Refresh left its own text in the status. Without blanking it, the later check for an empty
    // status could not show that the toggle is silent.
    f.state.notes.set_status_message("", note_now());
    f.run(YaziCommand::hidden_toggle);
    EXPECT_FALSE(f.state.yazi_config.show_hidden);
    EXPECT_FALSE(load_yazi_config().show_hidden);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(f.status(), "");
    for (const PanePtr& pane : f.state.center_shell->pane_entities_in_tree_order()) {
        EXPECT_FALSE(pane->view.show_hidden);
    }
    f.run(YaziCommand::hidden_toggle);
    EXPECT_TRUE(load_yazi_config().show_hidden);
    EXPECT_EQ(names().front(), ".dot");
}

TEST(YaziCommandDispatch, NewTabAndCloseTabSaveTheSession) {
    YaziFixture f;
    f.run(YaziCommand::tab_create);
    f.run(YaziCommand::tab_create);
    ASSERT_EQ(f.state.center_shell->tabs.size(), 3u);
    EXPECT_EQ(f.state.center_shell->active, 2u);
    EXPECT_TRUE(f.state.center_change.workspace_save);
    // Drops the save request left by tab_create, so the next check proves that close asks for a
    // save itself.
    f.state.center_change = {};
    f.run(YaziCommand::close);
    EXPECT_EQ(f.state.center_shell->tabs.size(), 2u);
    EXPECT_TRUE(f.state.center_change.workspace_save);

    f.state.center_shell->toggle_tab_pin(f.state.center_shell->active);
    f.run(YaziCommand::close);  // pinned
    EXPECT_EQ(f.state.center_shell->tabs.size(), 2u);
    // Unpinned again, the tab can go: the first close below takes two tabs to one.
    f.state.center_shell->toggle_tab_pin(f.state.center_shell->active);
    f.run(YaziCommand::close);
    f.run(YaziCommand::close);  // the last tab stays
    EXPECT_EQ(f.state.center_shell->tabs.size(), 1u);
}

TEST(YaziCommandDispatch, CloseTabWhileATaskRunsAsksByTabId) {
    YaziFixture f;
    f.run(YaziCommand::tab_create);
    f.state.current_settings.confirm_close_busy = true;
    f.state.activity.begin_task("Copy", "copy 3 items", 3);
    f.run(YaziCommand::close);
    ASSERT_TRUE(f.state.pending_confirm);
    // The question names the tab by id, which still fits if tabs move while it is open. Index 1 is
    // the tab just created.
    EXPECT_EQ(f.state.pending_confirm->kind,
              "close_tab_busy:" + std::to_string(f.state.center_shell->tabs[1].id));
    EXPECT_EQ(f.state.center_shell->tabs.size(), 2u);
}

TEST(YaziCommandDispatch, EnterOpensTheCursorFolder) {
    YaziFixture f;
    // Writing sub/x also creates the folder sub, which is the entry the test enters.
    f.dir.write("sub/x", "");
    f.point_at("sub", true);
    f.run(YaziCommand::enter);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "sub/");
}

}  // namespace
}  // namespace tovimar
