/*
 * Builds a center shell with the real pane factory and checks where its panes open, which settings
 * a new pane takes over and what a restored session puts in each pane.
 */
#include <gtest/gtest.h>

#include "pane/pane_navigation.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/center_panes.h"
#include "workspace/center_session.h"

namespace tovimar {
namespace {

using testing::TempDataDir;
using testing::TempDir;

TEST(CenterPaneFactory, PanesOpenTheirLocationAndTakeTheLeftSlotSettings) {
    TempDataDir data;
    TempDir folders;
    folders.write("one/a.txt", "a");
    folders.write("two/b.txt", "b");
    auto model = std::make_shared<PaneSelection>();
    // Factory and shell get the same selection model, so both work on one active pane.
    CenterShell shell(model, make_center_pane_factory(model, {}), first_drive_location());
    EXPECT_EQ(shell.panes["mid-left"]->location.current_location, first_drive_location());

    std::vector<std::string> changed;
    shell.set_pane_change_handler([&](const std::string& id) { changed.push_back(id); });
    // These two values differ from a fresh pane's on purpose, so finding them in the split pane
    // below shows they were copied.
    shell.left_slot->app.single_click_opens = true;
    shell.left_slot->view.column_widths[0] = 230.0f;
    navigate_pane(*shell.panes["mid-left"], folders / "one");
    EXPECT_EQ(changed, std::vector<std::string>{"mid-left"});

    const PaneEdit added = shell.split_active_pane(PaneSplitCode::new_right);
    const PanePtr pane = shell.pane_entity_by_id(*added.new_pane_id);
    // The new pane opens where the active one was, with the closing slash added by navigation.
    EXPECT_EQ(pane->location.current_location, folders / "one/");
    EXPECT_TRUE(pane->app.single_click_opens);
    EXPECT_EQ(pane->view.column_widths[0], 230.0f);

    SessionTab saved;
    saved.id = 3;
    saved.title = "restored";
    // The session names only the left pane, so the right one falls back to the first drive.
    saved.panes = {{"mid-left", folders / "two/"}};
    ASSERT_TRUE(apply_session_state(shell, {0, 4, {saved}, std::nullopt}));
    EXPECT_EQ(shell.panes["mid-left"]->location.current_location, folders / "two/");
    EXPECT_EQ(shell.panes["mid-right"]->location.current_location, first_drive_location());
}

}  // namespace
}  // namespace tovimar
