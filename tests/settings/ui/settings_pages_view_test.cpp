// The settings pages in a real window, driven by objectName.
#include <gtest/gtest.h>

#include <QTest>

#include "data/data_paths.h"
#include "kit/kit_switch.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/settings_window.h"

namespace tovimar {
namespace {

class SettingsPagesTest : public testing::WorkspaceWindowTest {
protected:
    void open(uint8_t page) {
        workspace->update([page](WorkspaceState& s) { open_settings_window(s, page, note_now()); });
        settle();
    }
    bool selected(const char* id) const {
        QWidget* widget = find(id);
        return widget && widget->property("selected").toBool();
    }
    std::string file() const { return testing::read_text(app_settings_path()); }
    const AppSettings& settings() const { return workspace->state().current_settings; }
};

TEST_F(SettingsPagesTest, BehaviorShowsTheDefaultsAndWritesEveryChoice) {
    open(1);
    for (const char* id : {"seg-click-0", "seg-drag-0", "seg-midclick-0", "seg-delkey-0",
                           "seg-priv-0", "sw-close-busy", "sw-toast-done", "sw-restore"}) {
        EXPECT_TRUE(selected(id)) << id;
    }
    click(find("seg-midclick-1"));
    EXPECT_EQ(settings().middle_click_folder, "other_pane");
    EXPECT_TRUE(selected("seg-midclick-1"));
    click(find("seg-midclick-0"));
    EXPECT_EQ(load_app_settings().middle_click_folder, "new_tab");

    click(find("sw-toast-done"));
    EXPECT_FALSE(load_app_settings().toast_on_done);
    EXPECT_FALSE(selected("sw-toast-done"));
    std::filesystem::remove(app_settings_path());
    click(find("sw-toast-done"));
    EXPECT_TRUE(load_app_settings().toast_on_done);  // written again
}

}  // namespace
}  // namespace tovimar
