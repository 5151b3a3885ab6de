/*
 * Opens the overlays by action and checks what they show, what they reset and where a chosen row
 * leads. The spotter and the recent folders are read on workers, so a test opens one, waits in
 * take_reads until a result has been moved into the state, and only then looks at rows. The
 * palette and activity toggles and the saving of window geometry need no such wait.
 */
#include "commands/overlay_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "command_fixture.h"
#include "workspace/tab_rename.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// Waits for the workers the overlay opened, as the pump would.
void take_reads(WorkspaceState& state) {
    // Ends at the first result taken, or at once when no read is under way. The limit of 500
    // rounds of 2 ms is about one second. Running out of time reports nothing here, so callers
    // check the state they need afterwards.
    for (int i = 0; i < 500 && (state.spotter_listing || state.recent_dirs_listing); ++i) {
        if (take_overlay_reads(state)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(OverlayCommands, TheSpotterReadsOnAWorkerThenOpensTheChosenRow) {
    CommandFixture f;
    f.dir.write("docs/a.txt", "");
    f.dir.write("music/live/x", "");
    // Opening the spotter must close an open palette.
    f.state.palette_open = true;
    EXPECT_TRUE(f.act(Action::ToggleSpotter));
    EXPECT_TRUE(f.state.spotter_open);
    EXPECT_FALSE(f.state.palette_open);
    take_reads(f.state);
    ASSERT_TRUE(f.state.spotter_source);
    // Letter case does not matter: the two rows are the folder "music" and "music/live" inside it.
    f.state.spotter_query = "MUS";
    const std::vector<SpotterCandidate> rows = spotter_candidates(f.state);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].path, f.dir / "music");
    // With two rows the index 9 becomes 1, which is "music/live".
    f.state.spotter_selected = 9;  // clamped to the last row
    open_spotter_selection(f.state);
    EXPECT_FALSE(f.state.spotter_open);
    EXPECT_TRUE(f.state.center_change.workspace_save);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "music/live/");

    begin_tab_rename(f.state, 0);  // the spotter does not open over a tab rename
    f.act(Action::ToggleSpotter);
    EXPECT_FALSE(f.state.spotter_open);
}

TEST(OverlayCommands, TheSpotterOpensAnyRowOfTheFullListAndIgnoresEntersWithoutRows) {
    CommandFixture f;
    // Twenty folders, row100 to row119, make the list long enough for row 18 to exist.
    for (int i = 0; i < 20; ++i) f.dir.write("row" + std::to_string(100 + i) + "/x", "");
    f.dir.write("a.zip", "");
    f.dir.write("plain.txt", "");
    std::vector<std::string> opened;
    // Records the paths that would go to the system, so the test can tell this way of opening from
    // the others.
    f.pane().hooks.open_with_system = [&](const auto& request) { opened.push_back(request.path); };
    open_spotter(f.state);
    take_reads(f.state);
    f.state.spotter_query = "row";
    const std::vector<SpotterCandidate> rows = spotter_candidates(f.state);
    ASSERT_GT(rows.size(), 16u);
    f.state.spotter_selected = 18;
    open_spotter_selection(f.state);
    EXPECT_EQ(f.pane().location.current_location, rows[18].path + "/");
    // The open above moved the pane into the chosen folder, so it is brought back before the next
    // listing.
    navigate_pane(f.pane(), f.dir.path());

    // No rows: none of the three Enters acts and the spotter stays open.
    open_spotter(f.state);
    take_reads(f.state);
    f.state.spotter_query = "nothing like it";
    open_spotter_selection(f.state);
    open_spotter_selection_elsewhere(f.state, true);
    open_spotter_selection_elsewhere(f.state, false);
    EXPECT_TRUE(f.state.spotter_open);
    // Neither of the two variants may have left an open request behind.
    EXPECT_FALSE(f.state.pane_selection->take_open_requests().open_in_active);

    // Ctrl+Enter asks for a new tab; a file opens with the system, a ".zip" as an archive.
    f.state.spotter_query = "plain";
    open_spotter_selection_elsewhere(f.state, true);
    EXPECT_FALSE(f.state.spotter_open);
    // The path arrives as a request in pane_selection, not through the hook: the list checked
    // below holds one entry, from the plain Enter that follows.
    EXPECT_EQ(f.state.pane_selection->take_open_requests().open_in_active, f.dir / "plain.txt");
    open_spotter(f.state);
    take_reads(f.state);
    f.state.spotter_query = "plain";
    open_spotter_selection(f.state);
    EXPECT_EQ(opened, std::vector<std::string>{f.dir / "plain.txt"});
    open_spotter(f.state);
    take_reads(f.state);
    f.state.spotter_query = "a.zip";
    open_spotter_selection(f.state);
    EXPECT_EQ(f.pane().work.archive_open.archive, f.dir / "a.zip");  // listed as an archive
    // The count is still 1, so the archive did not go to the system as well.
    EXPECT_EQ(opened.size(), 1u);
}

TEST(OverlayCommands, RecentFoldersPickerOrTheSpotterWithoutHistory) {
    CommandFixture f;
    f.act(Action::ZoxideJump);
    // Takes the history read. It comes back empty, which opens the spotter, and that starts a
    // listing of its own for the second take_reads below.
    take_reads(f.state);
    EXPECT_EQ(f.status(), "no visit history yet (recorded after browsing folders)");
    EXPECT_TRUE(f.state.spotter_open);
    EXPECT_FALSE(f.state.list_picker);
    take_reads(f.state);

    f.act(Action::EscapeOverlay);
    // Written after the first jump, so the second one has to read the file again. The folder with
    // 9 visits is listed ahead of the one with 1.
    f.data.write("frecency.json", R"([{"path": "/srv", "visits": 1}, {"path": "/opt", "visits": 9}])");
    // Leftovers of an earlier picker, which opening a new one must reset.
    f.state.picker_filter = "old";
    f.state.picker_selected = 4;
    f.act(Action::ZoxideJump);
    take_reads(f.state);
    ASSERT_TRUE(f.state.list_picker);
    EXPECT_EQ(f.state.list_picker->title, "Recent/frequent dirs (z)");
    EXPECT_EQ(f.state.list_picker->labels, (std::vector<std::string>{"/opt", "/srv"}));
    EXPECT_FALSE(f.state.list_picker->target);
    EXPECT_EQ(f.state.picker_filter, "");
    EXPECT_EQ(f.state.picker_selected, 0u);
    EXPECT_EQ(f.status(), "zoxide jump: up/down select - Enter jump - Esc cancel");

    f.state.list_picker.reset();
    f.pane().select.filter_mode = true;  // "z" is typed into the filter
    f.act(Action::ZoxideJump);
    // The key went to the filter, so no read was started.
    EXPECT_FALSE(f.state.recent_dirs_listing);
    EXPECT_EQ(f.pane().select.filter_text, "z");
}

// Opening the palette clears its old query and row, asks for the focus and closes the other
// windows. A second toggle closes it.
TEST(OverlayCommands, PaletteAndActivityToggles) {
    CommandFixture f;
    f.state.keymap_open = f.state.remote_form_open = f.state.settings_open = true;
    f.state.palette_query = "old";
    f.state.palette_selected = 3;
    f.act(Action::ToggleCommandPalette);
    EXPECT_TRUE(f.state.palette_open && f.state.palette_focus_pending);
    EXPECT_EQ(f.state.palette_query, "");
    EXPECT_EQ(f.state.palette_selected, 0u);
    EXPECT_FALSE(f.state.keymap_open || f.state.remote_form_open);
    EXPECT_TRUE(f.state.settings_closing);  // the settings window closes 150 ms later
    f.act(Action::ToggleCommandPalette);
    EXPECT_FALSE(f.state.palette_open);

    f.act(Action::ToggleTasksOverlay);
    EXPECT_TRUE(f.state.activity_open);
    f.act(Action::ToggleTasksOverlay);
    EXPECT_FALSE(f.state.activity_open);
}

TEST(OverlayCommands, FloatGeometryIsSavedWithTheSettings) {
    CommandFixture f;
    f.state.settings_geometry = FloatGeom{10, 20, 880, 600};
    remember_float_geometry(f.state);
    EXPECT_EQ(f.state.current_settings.settings_float, (FloatGeom{10, 20, 880, 600}));
    // Loads the settings afresh, which shows that the geometry was saved and not just kept in the
    // state.
    EXPECT_EQ(load_app_settings().settings_float, (FloatGeom{10, 20, 880, 600}));
    // No remote form geometry was set, so none may appear in the saved settings.
    EXPECT_FALSE(load_app_settings().remote_float);
}

}  // namespace
}  // namespace tovimar
