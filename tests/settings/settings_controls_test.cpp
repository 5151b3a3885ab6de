/*
 * Drives the settings controls from a choice to its effects: the value in memory, the JSON file on
 * disk, the value loaded back and the status line. Segmented rows go through
 * choose_settings_segment, text fields through commit_settings_text, and menu edits through their
 * own functions on the custom scheme. The appearance tests put a private bus, with or without a
 * fake portal, in place of the desktop's. Other tests break the data folder or the PATH to see
 * what is kept, refused or left waiting for an answer.
 */
#include "settings/settings_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/command_fixture.h"
#include "data/data_paths.h"
#include "settings/settings_save.h"
#include "settings/settings_text_field.h"
#include "support/private_bus.h"
#include "support/scoped_env.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::FakeBusService;
using testing::PrivateBus;
using testing::read_text;
using S = SettingsSegment;

// Parses the settings file itself instead of using the loader, so a wrong encoding can't be hidden
// by a loader that reads it back the same way. Something must have been saved before the call.
Json stored_file() { return Json::parse(read_text(app_settings_path())); }

// One expected encoding: choosing item `index` of `segment` must leave `json` under `key` in the
// file.
struct Encoding {
    S segment;
    uint32_t index;
    const char* key;   // a key of the file, "a/b" for a nested one
    const char* json;  // its value as written
};

// Splits at the first slash only, so one level of nesting is supported: "icon_config/cap" reads
// the member "cap" of the object "icon_config".
Json value_at(const Json& file, std::string_view key) {
    const auto slash = key.find('/');
    if (slash == std::string_view::npos) return file.at(std::string(key));
    return file.at(std::string(key.substr(0, slash))).at(std::string(key.substr(slash + 1)));
}

TEST(SettingsControls, EveryItemStoresItsEncodingAndShowsItselfAgain) {
    CommandFixture f;
    // Administrator has only index 0 here, because index 1 asks for confirmation first and stores
    // nothing at once. The appearance row is tested further down, where the desktop's answer can
    // be controlled.
    const Encoding cases[] = {
        {S::ws_tab_style, 0, "workspace_tab_style", R"("segmented")"},
        {S::ws_tab_style, 1, "workspace_tab_style", R"("underline")"},
        {S::list_density, 0, "list_density", R"("compact")"},
        {S::list_density, 1, "list_density", R"("default")"},
        {S::list_density, 2, "list_density", R"("comfy")"},
        {S::icon_stroke, 0, "icon_config/stroke", "1.25"},
        {S::icon_stroke, 1, "icon_config/stroke", "1.75"},
        {S::icon_stroke, 2, "icon_config/stroke", "2.25"},
        {S::icon_cap, 0, "icon_config/cap", R"("round")"},
        {S::icon_cap, 1, "icon_config/cap", R"("square")"},
        {S::icon_folder, 0, "icon_config/folder", R"("filled")"},
        {S::icon_folder, 1, "icon_config/folder", R"("duotone")"},
        {S::icon_folder, 2, "icon_config/folder", R"("outline")"},
        {S::icon_file, 0, "icon_config/file_badge", R"("band")"},
        {S::icon_file, 1, "icon_config/file_badge", R"("dot")"},
        {S::click, 0, "pane_click", R"("select")"},
        {S::click, 1, "pane_click", R"("open")"},
        {S::drag, 0, "cross_pane_drag", R"("copy")"},
        {S::drag, 1, "cross_pane_drag", R"("move")"},
        {S::midclick, 0, "middle_click_folder", R"("new_tab")"},
        {S::midclick, 1, "middle_click_folder", R"("other_pane")"},
        {S::delkey, 0, "delete_ask_first", "false"},
        {S::delkey, 1, "delete_ask_first", "true"},
        {S::priv, 0, "run_as_administrator", "false"},
        {S::keys_profile, 0, "keys_profile", R"("windows")"},
        {S::keys_profile, 1, "keys_profile", R"("windows_yazi")"},
    };
    // All cases share one fixture, so each choice is made on top of the earlier ones. Both sides
    // are compared as parsed JSON, which keeps the spacing of the file out of the test.
    for (const Encoding& c : cases) {
        const std::string name(segment_spec(c.segment).name);
        choose_settings_segment(f.state, c.segment, c.index, note_now());
        EXPECT_EQ(value_at(stored_file(), c.key), Json::parse(c.json)) << name << " " << c.index;
        // The way back is checked twice, from the settings in memory and from a fresh load, so a
        // value that is written but not understood on reading fails.
        EXPECT_EQ(segment_index(f.state.current_settings, c.segment), c.index) << name;
        EXPECT_EQ(segment_index(load_app_settings(), c.segment), c.index) << name;
        EXPECT_EQ(segment_spec(c.segment).labels.size() > c.index, true) << name;
    }
    // The middle-click row shows "Other pane" exactly for "other_pane".
    for (const char* stored : {"new_tab", "other", ""}) {
        // A stored text that the row doesn't know, the empty one included, shows as item 0 and not
        // as an error.
        f.state.current_settings.middle_click_folder = stored;
        EXPECT_EQ(segment_index(f.state.current_settings, S::midclick), 0u) << stored;
    }
}

TEST(SettingsControls, PressingTheChosenItemAgainSavesAgain) {
    CommandFixture f;
    choose_settings_segment(f.state, S::click, 1, note_now());
    // With the file gone, the second press has to write it again. A shortcut that skipped
    // unchanged values would leave nothing to load.
    std::filesystem::remove(app_settings_path());
    choose_settings_segment(f.state, S::click, 1, note_now());
    EXPECT_EQ(load_app_settings().pane_click, PaneClick::Open);
    // The panes take the new click rule at once.
    EXPECT_TRUE(f.pane().app.single_click_opens);
}

TEST(SettingsControls, TheKeyProfileSaysItAppliesAfterARestart) {
    CommandFixture f;
    choose_settings_segment(f.state, S::keys_profile, 0, note_now());
    EXPECT_EQ(f.status(), "Key profile applies after restart");
    // The new profile is in the settings at once; the message speaks only of when it takes effect.
    EXPECT_EQ(f.state.current_settings.keys_profile, "windows");
}

// A settings portal answering with `scheme` (1 dark, 2 light) on a private bus.
class PortalFixture : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper and not the calling test. The variable is the
    // standard address of the session bus, so it has to be set before the appearance is read, or
    // the real desktop could answer.
    void use_private_bus() {
        ASSERT_FALSE(bus.address().empty());
        env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    }
    // Starts a small Python service that owns the portal's bus name and answers Read for the
    // colour scheme alone; other keys get an error. The number arrives as the script's first
    // argument. The reply wraps it in a variant inside a variant, so a reader has to unwrap it
    // twice to reach the unsigned integer.
    std::unique_ptr<FakeBusService> start_portal(int scheme) {
        return std::make_unique<FakeBusService>(root, "fake_portal.py", R"PY(
import sys
from gi.repository import Gio, GLib
XML = """<node><interface name="org.freedesktop.portal.Settings"><method name="Read">
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
</method></interface></node>"""
scheme = int(sys.argv[1])
loop = GLib.MainLoop()
def call(conn, sender, path, iface, method, params, invocation):
    namespace, key = params.unpack()
    if (namespace, key) != ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such key")
        return
    invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", scheme)),)))
def acquired(conn, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML)
    conn.register_object("/org/freedesktop/portal/desktop", info.interfaces[0], call, None, None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, acquired, None, lambda *a: loop.quit())
loop.run()
)PY", "org.freedesktop.portal.Desktop", std::vector<std::string>{std::to_string(scheme)});
    }

    // The order of these members matters: the bus is built from the directory, so root comes
    // first. Destruction runs backwards, which keeps the directory in place until the fixture, the
    // environment and the bus are gone.
    testing::TempDir root;
    PrivateBus bus{root};
    testing::ScopedEnv env;
    CommandFixture f;
};

TEST_F(PortalFixture, FollowSystemTakesTheDesktopsDarkModeAndLightClearsIt) {
    use_private_bus();
    const auto portal = start_portal(1);
    ASSERT_TRUE(portal->ready());
    f.state.current_settings.appearance = "light";
    // In this row item 0 is light and item 2 follows the system.
    choose_settings_segment(f.state, S::appearance_mode, 2, note_now());
    EXPECT_TRUE(f.state.current_settings.follow_system);
    EXPECT_EQ(f.state.current_settings.appearance, "light");  // until the desktop answers
    // Reading and applying are separate calls, so the test decides when the desktop's answer
    // arrives.
    apply_system_appearance(f.state, read_system_appearance());
    EXPECT_EQ(f.state.current_settings.appearance, "dark");
    EXPECT_EQ(f.state.theme_mode, "dark");
    EXPECT_EQ(load_app_settings().appearance, "dark");
    EXPECT_TRUE(load_app_settings().follow_system);
    // The appearance is now "dark", yet the row still shows item 2: the follow flag decides what
    // is shown, not the mode it led to.
    EXPECT_EQ(segment_index(f.state.current_settings, S::appearance_mode), 2u);

    choose_settings_segment(f.state, S::appearance_mode, 0, note_now());
    EXPECT_FALSE(f.state.current_settings.follow_system);
    EXPECT_EQ(f.state.current_settings.appearance, "light");
    EXPECT_FALSE(load_app_settings().follow_system);
}

TEST_F(PortalFixture, WithoutAPortalFollowSystemKeepsTheStoredMode) {
    use_private_bus();
    // The bus runs but no portal is started on it. Trying both modes matters, since a fallback to
    // one fixed mode would pass for one of them and fail for the other. The wish to follow is
    // stored even though nobody answered.
    for (const char* stored : {"dark", "light"}) {
        f.state.current_settings.appearance = stored;
        choose_settings_segment(f.state, S::appearance_mode, 2, note_now());
        apply_system_appearance(f.state, read_system_appearance());
        EXPECT_EQ(f.state.current_settings.appearance, stored);
        EXPECT_TRUE(load_app_settings().follow_system);
    }
}

TEST(SettingsControls, AnAnswerArrivingAfterLightOrDarkWasChosenChangesNothing) {
    CommandFixture f;
    choose_settings_segment(f.state, S::appearance_mode, 2, note_now());
    choose_settings_segment(f.state, S::appearance_mode, 0, note_now());
    // By now the follow flag is off again, so the late answer "dark" has to be dropped. Without
    // that rule it would overwrite the light mode just chosen.
    apply_system_appearance(f.state, SystemAppearance::dark);
    EXPECT_EQ(f.state.current_settings.appearance, "light");
    EXPECT_FALSE(load_app_settings().follow_system);
}

// Administrator asks before the elevated restart; without pkexec it is refused and not stored.
TEST(SettingsControls, AdministratorAsksFirstAndIsRefusedWithoutPkexec) {
    testing::TempDir bin;
    testing::ScopedEnv env;
    CommandFixture f;
    // PATH now holds one empty directory, so pkexec can't be found even if the machine has it.
    env.set("PATH", bin.path());
    choose_settings_segment(f.state, S::priv, 1, note_now());
    EXPECT_EQ(f.status(), "administrator restart unavailable (pkexec is not installed)");
    EXPECT_FALSE(f.state.pending_confirm.has_value());
    EXPECT_FALSE(f.state.current_settings.run_as_administrator);

    const std::string pkexec = bin / "pkexec";
    std::ofstream(pkexec) << "#!/bin/sh\nexit 0\n";
    // A file made through a stream has no execute permission, so it is added here to make the
    // script count as a program. The stream was a temporary and is already closed.
    std::filesystem::permissions(pkexec, std::filesystem::perms::owner_all);
    choose_settings_segment(f.state, S::priv, 1, note_now());
    ASSERT_TRUE(f.state.pending_confirm.has_value());
    EXPECT_EQ(f.state.pending_confirm->kind, "run_as_admin_on");
    // Choosing the item only opens the question. Neither the setting nor the restart request may
    // change before it is answered.
    EXPECT_FALSE(f.state.current_settings.run_as_administrator);
    EXPECT_FALSE(f.state.restart_requested.has_value());
}

TEST(SettingsSave, AFailedSaveIsKeptUntilASaveSucceedsAndTheValueStillApplies) {
    CommandFixture f;
    // A plain file in place of the data folder makes the save fail for any user. Taking away
    // permissions wouldn't stop root.
    std::filesystem::remove_all(f.data.data());
    std::ofstream(f.data.data()) << "a file where the folder belongs";
    choose_settings_segment(f.state, S::click, 1, note_now());
    ASSERT_TRUE(f.state.settings_save_error.has_value());
    EXPECT_FALSE(f.state.settings_save_error->empty());
    // The failure concerns the disk only: the choice is in memory and has reached the pane.
    EXPECT_EQ(f.state.current_settings.pane_click, PaneClick::Open);
    EXPECT_TRUE(f.pane().app.single_click_opens);

    // This clears the obstacle but leaves no folder, so the next save has to create it. Its
    // success is what removes the kept error.
    std::filesystem::remove(f.data.data());
    choose_settings_segment(f.state, S::click, 1, note_now());
    EXPECT_FALSE(f.state.settings_save_error.has_value());
    EXPECT_EQ(load_app_settings().pane_click, PaneClick::Open);
}

TEST(SettingsTextField, ARefusedTextStoresNothingAndSaysWhyUntilAGoodOne) {
    CommandFixture f;
    const auto store = [](AppSettings& s, float size) { s.ui_font_size = size; };
    // An error result stops the commit before `store` runs, so the size stays at 14 and no file
    // appears. The message is kept under the field's id, where settings_field_error finds it.
    EXPECT_FALSE(commit_settings_text(f.state, "ui-font-size", Result<float>(Error{"not a size"}),
                                      store));
    ASSERT_NE(settings_field_error(f.state, "ui-font-size"), nullptr);
    EXPECT_EQ(*settings_field_error(f.state, "ui-font-size"), "not a size");
    EXPECT_EQ(f.state.current_settings.ui_font_size, 14.0f);
    EXPECT_FALSE(std::filesystem::exists(app_settings_path()));

    // A good value does three things: it clears the error of that field, passes through `store`
    // into the settings, and is saved.
    EXPECT_TRUE(commit_settings_text(f.state, "ui-font-size", Result<float>(16.0f), store));
    EXPECT_EQ(settings_field_error(f.state, "ui-font-size"), nullptr);
    EXPECT_EQ(load_app_settings().ui_font_size, 16.0f);
}

class MenuControls : public ::testing::Test {
protected:
    // Refers to the live items, so changes made through it skip the page's functions and aren't
    // saved by themselves. Take it anew after each edit, since an insertion can move the elements.
    std::vector<MenuItem>& items() { return custom_menu_scheme_mut(f.state.current_settings)->items; }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const MenuItem& item : items()) out.push_back(item.id);
        return out;
    }
    CommandFixture f;
};

TEST_F(MenuControls, SeparatorsGoBelowTheRowWithTheirOwnIdsAndLeaveTogether) {
    ASSERT_FALSE(items().empty());
    // Copied, because the insertions below may reallocate the vector and leave a reference to the
    // old element dangling.
    const std::string last = items().back().id;
    insert_menu_separator_below(f.state, last, note_now());
    insert_menu_separator_below(f.state, last, note_now());
    ASSERT_GE(items().size(), 3u);
    // Both separators go directly below the same row, so the later one pushes the earlier one
    // down: last, second, first. The first one made is therefore at the end.
    const std::string first_sep = items()[items().size() - 1].id;
    const std::string second_sep = items()[items().size() - 2].id;
    EXPECT_EQ(first_sep.rfind("sep-", 0), 0u);
    EXPECT_NE(first_sep, second_sep);
    EXPECT_EQ(items().back().kind.tag, MenuItemKind::Tag::Separator);
    EXPECT_EQ(f.status(), "Separator added below");
    EXPECT_EQ(custom_menu_scheme(load_app_settings())->items, items());

    // Two items sharing an id both go.
    items().push_back(items().back());
    const size_t before = items().size();
    // The copy gives two items with this id, so exactly two must go; the other separator has its
    // own id and stays.
    delete_menu_separator(f.state, first_sep, note_now());
    EXPECT_EQ(items().size(), before - 2);
    EXPECT_EQ(f.status(), "Separator deleted");
}

TEST_F(MenuControls, TheOnSwitchFlipsAnItemAndNothingChangesWhileTheSystemMenuRules) {
    const std::string id = items().front().id;
    const bool shown = items().front().visible;
    toggle_menu_item(f.state, id);
    EXPECT_EQ(items().front().visible, !shown);
    EXPECT_EQ(custom_menu_scheme(load_app_settings())->items.front().visible, !shown);

    const auto before = ids();
    // An unknown id is ignored and neither adds nor removes an item.
    toggle_menu_item(f.state, "no-such-item");
    EXPECT_EQ(ids(), before);

    f.state.current_settings.use_system_menu = true;
    // Whole items are compared here, not just ids, because a switched visibility would leave the
    // ids unchanged. Toggle, insert and move must all be refused.
    const std::vector<MenuItem> locked = items();
    toggle_menu_item(f.state, id);
    insert_menu_separator_below(f.state, id, note_now());
    move_menu_item(f.state, id, 1);
    EXPECT_EQ(items(), locked);
}

TEST_F(MenuControls, MovingSwapsWithTheNeighbourAndSaves) {
    const auto before = ids();
    ASSERT_GE(before.size(), 2u);
    // A step of +1 moves down: a, b becomes b, a. The list from before is a copy, so it still
    // holds the old order.
    move_menu_item(f.state, before[0], 1);
    EXPECT_EQ(ids()[0], before[1]);
    EXPECT_EQ(ids()[1], before[0]);
    EXPECT_EQ(custom_menu_scheme(load_app_settings())->items[0].id, before[1]);
}

}  // namespace
}  // namespace tovimar
