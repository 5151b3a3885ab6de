/*
 * Checks how a centre shell becomes a session record and back, and when that record reaches
 * session.json. Building goes from the live shell to a SessionState, applying goes from a
 * SessionState into a shell that still has its start tab, and the round trip joins both through
 * the file on disk. Calls such as switch_to_tab take a tab's position, but tab_states goes by tab
 * id, and in a new shell the two differ by one.
 */
#include "workspace/center_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "center_test_support.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::CenterFixture;
using testing::read_text;
using testing::TempDir;

// `leaves` leaves in a chain of splits, each one level deeper than the last (the root is level 1).
Json chain_layout(const char* dir, int leaves) {
    Json node = {{"type", "leaf"}, {"id", "mid-left"}};
    // Each pass makes the tree so far the first child of a new root, so three leaves give mid-left
    // and mid-3 at level 3 and mid-4 at level 2. The ids never repeat, so a long chain is refused
    // for its size and not for a double id.
    for (int level = 1; level < leaves; ++level) {
        node = Json{{"type", "split"},
                    {"dir", dir},
                    {"ratio", 0.5},
                    {"first", node},
                    {"second", {{"type", "leaf"}, {"id", "mid-" + std::to_string(level + 2)}}}};
    }
    return node;
}

// Paths carry the id, as in /l4/ and /r4/ for tab 4, so a test can tell which tab a location came
// from. Panes and the active pane stay unset.
SessionTab saved_tab(uint64_t id, std::optional<Json> layout = std::nullopt) {
    SessionTab tab;
    tab.id = id;
    tab.title = "t" + std::to_string(id);
    tab.left_path = "/l" + std::to_string(id) + "/";
    tab.right_path = "/r" + std::to_string(id) + "/";
    tab.layout = std::move(layout);
    return tab;
}

TEST(CenterSessionBuild, SearchTabsAreLeftOutAndActiveCountsWrittenTabs) {
    for (size_t active : {0u, 1u, 2u}) {
        SCOPED_TRACE(active);
        CenterFixture f;
        f.shell.new_workspace_tab();
        f.shell.panes["mid-right"]->location.current_location = "search://q?root=/";
        f.shell.new_workspace_tab();
        // A new tab starts at the places of the tab that was active, so without this line tab 3
        // would be a search tab too and be left out.
        f.shell.panes["mid-right"]->location.current_location = "/srv/";
        f.shell.switch_to_tab(active);
        const SessionState state = build_session_state(f.shell, "dark");
        ASSERT_EQ(state.tabs.size(), 2u);
        EXPECT_EQ(state.tabs[0].id, 1u);
        EXPECT_EQ(state.tabs[1].id, 3u);
        EXPECT_EQ(state.tabs[1].right_path, "/srv/");
        // Positions count only written tabs. With tab 3 active, index 2 becomes 1; with the
        // left-out tab 2 active, the position falls back to 0, the tab before it.
        EXPECT_EQ(state.active_tab, active == 2 ? 1u : 0u);
        EXPECT_EQ(state.next_tab_id, 4u);
        EXPECT_EQ(state.appearance, "dark");
    }
}

TEST(CenterSessionApply, IdsCountersAndActivePosition) {
    struct ApplyCase {
        const char* name;
        std::vector<SessionTab> tabs;
        uint64_t next_tab_id;
        uint64_t active_tab;
        uint64_t want_next_id;
        uint64_t want_counter;
        size_t want_active;
    };
    // The next id is the larger of the saved one and the highest tab id plus one: ids 4 and 9 with
    // next 5 give 10, while 20 stays. The pane counter ends one past the highest numbered leaf, so
    // mid-7 gives 8, and without numbered leaves it is 3. An active position of 5 with two tabs
    // lands on the last one, 1.
    const ApplyCase cases[] = {
        {"ids 4 and 9, next 5", {saved_tab(4), saved_tab(9)}, 5, 0, 10, 3, 0},
        {"next 20 stays", {saved_tab(4), saved_tab(9)}, 20, 1, 20, 3, 1},
        {"active beyond the tabs", {saved_tab(4), saved_tab(9)}, 5, 5, 10, 3, 1},
        {"leaves mid-7 and mid-x",
         {saved_tab(1, Json{{"type", "split"},
                            {"dir", "h"},
                            {"ratio", 0.5},
                            {"first", {{"type", "leaf"}, {"id", "mid-left"}}},
                            {"second", {{"type", "leaf"}, {"id", "mid-7"}}}}),
          saved_tab(2, Json{{"type", "leaf"}, {"id", "mid-x"}})},
         2,
         0,
         3,
         8,
         0},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CenterFixture f;
        // SessionState takes the active position first and the next id second, the reverse of
        // ApplyCase; both are numbers, so a swap would still compile.
        SessionState state{c.active_tab, c.next_tab_id, c.tabs, std::nullopt};
        ASSERT_TRUE(apply_session_state(f.shell, state));
        EXPECT_EQ(f.shell.next_tab_id, c.want_next_id);
        EXPECT_EQ(f.shell.pane_counter, c.want_counter);
        EXPECT_EQ(f.shell.active, c.want_active);
        EXPECT_EQ(f.shell.tabs.size(), c.tabs.size());
    }
}

TEST(CenterSessionApply, DamagedLayoutsGiveTheTwoPaneSplitAndKeepTheTab) {
    struct LayoutCase {
        const char* name;
        Json layout;
        bool kept_as_read;
    };
    // A chain is as deep as its leaf count, so the depth 9 and 10 rows also hold more than six
    // leaves, the most that the h rows show being kept. A refused layout is replaced as a whole,
    // not repaired leaf by leaf.
    const LayoutCase cases[] = {
        {"depth 6", chain_layout("v", 6), true},
        {"depth 9", chain_layout("v", 9), false},
        {"depth 10", chain_layout("v", 10), false},
        {"six leaves", chain_layout("h", 6), true},
        {"seven leaves", chain_layout("h", 7), false},
        {"repeated id",
         Json{{"type", "split"},
              {"dir", "h"},
              {"ratio", 0.5},
              {"first", {{"type", "leaf"}, {"id", "mid-left"}}},
              {"second", {{"type", "leaf"}, {"id", "mid-left"}}}},
         false},
        {"mid-abc", Json{{"type", "leaf"}, {"id", "mid-abc"}}, false},
        {"dir x", Json{{"type", "split"}, {"dir", "x"}}, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CenterFixture f;
        const SessionState state{0, 2, {saved_tab(1, c.layout)}, std::nullopt};
        ASSERT_TRUE(apply_session_state(f.shell, state));
        ASSERT_EQ(f.shell.tabs.size(), 1u);
        if (c.kept_as_read) {
            // Only rows that parse may get here, since the result is dereferenced without a check.
            EXPECT_EQ(f.shell.tree, *pane_layout_from_json(c.layout));
        } else {
            EXPECT_EQ(f.shell.tree, default_pane_layout());
            // Without saved panes the two start panes show the saved left and right paths.
            EXPECT_EQ(f.shell.panes["mid-left"]->location.current_location, "/l1/");
            EXPECT_EQ(f.shell.panes["mid-right"]->location.current_location, "/r1/");
        }
        // The pane map must match the leaves in number, so panes left over from the start tab
        // would show up here.
        EXPECT_EQ(f.shell.panes.size(), collect_pane_leaf_ids(f.shell.tree).size());
    }
}

// A ratio outside 0 to 1 doesn't count as damage: the split is kept and 2.0 arrives unclamped. The
// value is exact in float, so plain equality works.
TEST(CenterSessionApply, RatioFromTheFileIsKept) {
    CenterFixture f;
    const Json layout = {{"type", "split"},
                         {"dir", "h"},
                         {"ratio", 2.0},
                         {"first", {{"type", "leaf"}, {"id", "mid-left"}}},
                         {"second", {{"type", "leaf"}, {"id", "mid-right"}}}};
    ASSERT_TRUE(apply_session_state(f.shell, {0, 2, {saved_tab(1, layout)}, std::nullopt}));
    EXPECT_EQ(f.shell.tree.as_split()->ratio, 2.0f);
}

TEST(CenterSessionApply, InactiveTabsMakeTheirPanesWhenFirstActivated) {
    CenterFixture f;
    SessionTab second = saved_tab(7);
    second.panes = {{"mid-left", "/a/"}, {"mid-right", "/b/"}};
    second.active_pane = "mid-right";
    ASSERT_TRUE(apply_session_state(f.shell, {0, 2, {saved_tab(6), second}, std::nullopt}));
    // Applying a session makes panes for the active tab only. Tab 7 gets its panes in
    // switch_to_tab, where the saved /a/ wins over the tab's own left path /l7/.
    EXPECT_TRUE(f.shell.tab_states[7].panes.empty());
    EXPECT_EQ(f.model->active_pane_id, "mid-left");
    f.shell.switch_to_tab(1);
    EXPECT_EQ(f.shell.tab_states[7].panes.size(), 2u);
    EXPECT_EQ(f.shell.panes["mid-left"]->location.current_location, "/a/");
    EXPECT_EQ(f.model->active_pane_id, "mid-right");
}

TEST(CenterSessionApply, OnlySearchTabsKeepTheStartTab) {
    CenterFixture f;
    SessionTab search = saved_tab(5);
    search.left_path = "search://x";
    SessionTab search_pane = saved_tab(6);
    search_pane.panes = {{"mid-left", "/a/"}, {"mid-3", "search://y"}};
    // False means no tab was left to apply: one search location in a path or a saved pane drops
    // the whole tab. The shell keeps its own next id 2 and doesn't take over the saved 9.
    EXPECT_FALSE(apply_session_state(f.shell, {0, 9, {search, search_pane}, std::nullopt}));
    ASSERT_EQ(f.shell.tabs.size(), 1u);
    EXPECT_EQ(f.shell.tabs[0].label, "tab1");
    EXPECT_EQ(f.shell.next_tab_id, 2u);
}

TEST(CenterSessionApply, MissingFoldersOpenTheirNearestExistingAncestor) {
    TempDir dir;
    dir.write("kept/file", "");
    SessionState state;
    SessionTab tab = saved_tab(1);
    tab.left_path = dir / "kept/gone/deeper/";
    tab.right_path = dir / "kept/";
    tab.panes = {{"mid-left", dir / "gone/"}, {"mid-right", "sftp://h/x/"}};
    state.tabs = {tab};
    // The state is changed in place, before a shell sees it. A missing path climbs until a folder
    // exists: kept/gone/deeper/ ends at kept/, and gone/ at the temporary folder itself. The sftp
    // path is left alone, so two locations are reported.
    const std::vector<SettledLocation> settled = settle_missing_session_folders(state);
    EXPECT_EQ(state.tabs[0].left_path, dir / "kept/");
    EXPECT_EQ(state.tabs[0].right_path, dir / "kept/");
    EXPECT_EQ(state.tabs[0].panes[0].path, dir.path() + "/");
    EXPECT_EQ(state.tabs[0].panes[1].path, "sftp://h/x/");
    ASSERT_EQ(settled.size(), 2u);
    // With two locations settled, the text names only the first.
    EXPECT_EQ(settled_locations_text(settled),
              dir / "kept/gone/deeper/" + " no longer exists; opened " + dir / "kept/");
    // Settling must not make the lost folders again.
    EXPECT_FALSE(std::filesystem::exists(dir / "kept/gone"));
    EXPECT_EQ(settled_locations_text({}), std::nullopt);
}

TEST(CenterSessionRoundTrip, WritingAndLoadingGivesTheSameTabs) {
    CenterFixture f;
    TempDir dirs;
    f.shell.panes["mid-left"]->location.current_location = dirs.path() + "/";
    // Pane numbers run on across tabs: this split gives out mid-3 and the one in the second tab
    // mid-4, so the counter must come back as 5.
    f.shell.split_active_pane(PaneSplitCode::new_below);
    f.shell.set_tab_tint(0, "#112233");
    f.shell.new_workspace_tab();
    f.shell.split_active_pane(PaneSplitCode::new_right);
    f.shell.rename_workspace_tab(1, "work");
    f.shell.toggle_tab_pin(1);
    f.shell.new_workspace_tab();
    f.shell.switch_to_tab(1);
    f.model->set_active_pane("mid-right");
    ASSERT_TRUE(capture_session_state(f.shell, "light"));

    const std::string text = read_text(f.data / "session.json");
    EXPECT_TRUE(text.starts_with("{\n  \"active_tab\": 1,\n  \"next_tab_id\": 4,\n  \"tabs\""));
    EXPECT_EQ(text.find("null"), std::string::npos);

    const std::optional<SessionState> loaded = load_session();
    ASSERT_TRUE(loaded);
    // The second shell has a pane selection of its own, so what matches below can only have come
    // through the file.
    auto model = std::make_shared<PaneSelection>();
    CenterShell fresh(model, testing::located_pane_factory(model), "/");
    ASSERT_TRUE(apply_session_state(fresh, *loaded));
    EXPECT_EQ(fresh.tabs, f.shell.tabs);
    EXPECT_EQ(fresh.pinned, f.shell.pinned);
    EXPECT_EQ(fresh.tints, f.shell.tints);
    EXPECT_EQ(fresh.active, 1u);
    EXPECT_EQ(fresh.tree, f.shell.tree);
    EXPECT_EQ(model->active_pane_id, "mid-right");
    EXPECT_EQ(fresh.pane_counter, 5u);  // mid-3 and mid-4 were given out
    EXPECT_EQ(build_session_state(fresh, "light"), build_session_state(f.shell, "light"));
    // Entry 1 of tab_states is the first tab, at index 0. It is inactive in the old shell, which
    // stored its locations; the new shell must switch to it before there are live panes to
    // compare.
    fresh.switch_to_tab(0);
    EXPECT_EQ(fresh.live_locations(), f.shell.tab_states[1].locations);
}

TEST(CenterSessionSaves, OneWritePerChangeAndRetryAfterAFailure) {
    CenterFixture f;
    const std::string file = f.data / "session.json";
    ASSERT_TRUE(capture_session_state(f.shell, "dark"));
    ASSERT_TRUE(std::filesystem::exists(file));
    // Removing the file makes a second write visible. The skip goes by the bytes last written and
    // not by what is on disk, so the file stays away.
    std::filesystem::remove(file);
    ASSERT_TRUE(capture_session_state(f.shell, "dark"));  // the same bytes: nothing written
    EXPECT_FALSE(std::filesystem::exists(file));

    // A Data folder that cannot be made: its parent is a file.
    TempDir blocked;
    const std::string not_a_folder = blocked.write("exe-dir", "x");
    override_exe_path_for_tests(not_a_folder + "/tovimar");
    f.shell.rename_workspace_tab(0, "renamed");
    // A failed write must not count as saved. If these bytes were remembered as written, the next
    // capture would be skipped and the new title lost.
    EXPECT_FALSE(capture_session_state(f.shell, "dark"));
    override_exe_path_for_tests(f.data.exe_dir() + "/tovimar");
    EXPECT_TRUE(capture_session_state(f.shell, "dark"));
    EXPECT_NE(read_text(file).find("\"renamed\""), std::string::npos);
}

TEST(CenterSessionSaves, OnlyTheNewestGenerationWrites) {
    CenterFixture f;
    const std::string file = f.data / "session.json";
    WorkspaceSessionSaves saves;
    const uint64_t older = schedule_session_save(saves);
    const uint64_t newer = schedule_session_save(saves);
    // An outdated generation reports success without writing, since the newer save covers the same
    // changes.
    ASSERT_TRUE(persist_session_save(saves, older, f.shell, "dark"));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(persist_session_save(saves, newer, f.shell, "dark"));
    EXPECT_TRUE(std::filesystem::exists(file));

    // The centre's own save keeps the appearance found in the file.
    f.shell.toggle_tab_pin(0);
    const uint64_t center = schedule_center_session_save(f.shell);
    // The second call makes the first number outdated, so persisting that one leaves the pin
    // unsaved until the newest number is used.
    schedule_center_session_save(f.shell);
    ASSERT_TRUE(persist_center_session(f.shell, center));
    EXPECT_FALSE(load_session()->tabs[0].pinned);
    ASSERT_TRUE(persist_center_session(f.shell, f.shell.save_generation));
    EXPECT_TRUE(load_session()->tabs[0].pinned);
    EXPECT_EQ(load_session()->appearance, "dark");

    // A flush writes at once and leaves the waiting saves nothing to do.
    const uint64_t waiting = schedule_session_save(saves);
    f.shell.rename_workspace_tab(0, "flushed");
    ASSERT_TRUE(flush_session(saves, f.shell, "light"));
    EXPECT_EQ(load_session()->tabs[0].title, "flushed");
    std::filesystem::remove(file);
    ASSERT_TRUE(persist_session_save(saves, waiting, f.shell, "light"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace tovimar
