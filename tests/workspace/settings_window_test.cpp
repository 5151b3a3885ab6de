/*
 * Takes the settings window through opening, closing and the end of closing, on the workspace
 * state of a CommandFixture. Opening clamps the stored geometry, closes the other forms and sets a
 * flag on the panes. Closing only marks the window as closing; finish_settings_close then clears
 * the flags and saves the geometry. Opening again between those two steps calls the close off.
 */
#include "workspace/settings_window.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

TEST(SettingsWindow, OpeningClampsTheStoredSize) {
    struct Case {
        float w, h, want_w, want_h;
    };
    // A very small side goes back to the default, a merely small one is raised to the minimum:
    // width 150 gives 880, but 300 gives 420. The caps are 1200 and 900.
    for (const Case& c : {Case{150, 100, 880, 600}, Case{1500, 1000, 1200, 900},
                          Case{300, 200, 420, 320}, Case{700, 500, 700, 500}}) {
        const FloatGeom clamped = clamp_settings_window({10, 20, c.w, c.h});
        EXPECT_EQ(clamped, (FloatGeom{10, 20, c.want_w, c.want_h})) << c.w << "x" << c.h;
    }
}

TEST(SettingsWindow, OpenCoversTheFormsAndTellsThePanes) {
    CommandFixture f;
    WorkspaceState& s = f.state;
    s.palette_open = s.keymap_open = s.remote_form_open = s.trash_open = true;
    s.trash_selection = {"s:/x"};
    // Each side is clamped on its own: width 150 becomes 880 while height 1000 is cut to 900, and
    // the position stays.
    s.current_settings.settings_float = FloatGeom{5, 5, 150, 1000};
    open_settings_window(s, 2, note_now());
    EXPECT_TRUE(s.settings_open);
    EXPECT_EQ(s.settings_page, 2);
    EXPECT_TRUE(s.settings_opened_at.has_value());
    EXPECT_FALSE(s.palette_open || s.keymap_open || s.remote_form_open || s.trash_open);
    EXPECT_TRUE(s.trash_selection.empty());
    EXPECT_EQ(s.settings_geometry, (FloatGeom{5, 5, 880, 900}));
    EXPECT_EQ(f.status(), "settings opened");
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order())
        EXPECT_TRUE(pane->app.settings_window_open) << pane->id;
}

TEST(SettingsWindow, TwoClosesMakeOneAndReopeningKeepsItOpen) {
    CommandFixture f;
    WorkspaceState& s = f.state;
    open_settings_window(s, 1, note_now());
    close_settings_window(s);
    // A close while one is already pending changes nothing; the window counts as open until the
    // finish.
    close_settings_window(s);
    EXPECT_TRUE(s.settings_open && s.settings_closing);
    // Opened again before the close ended: the pending end does nothing.
    open_settings_window(s, 1, note_now());
    EXPECT_FALSE(s.settings_closing);
    finish_settings_close(s);
    EXPECT_TRUE(s.settings_open);

    close_settings_window(s);
    finish_settings_close(s);
    EXPECT_FALSE(s.settings_open || s.settings_closing || s.settings_opened_at);
    for (const PanePtr& pane : s.center_shell->pane_entities_in_tree_order())
        EXPECT_FALSE(pane->app.settings_window_open) << pane->id;
    // The window's geometry is saved when it closes.
    EXPECT_EQ(load_app_settings().settings_float, (FloatGeom{0, 0, 880, 600}));
}

}  // namespace
}  // namespace tovimar
