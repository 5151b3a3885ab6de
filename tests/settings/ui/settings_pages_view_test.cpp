// The settings pages in a real window, driven by objectName.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <map>

#include "commands/command_context.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "data/menu_schemes.h"
#include "data/yazi_config.h"
#include "kit/dropdown_button.h"
#include "kit/kit_switch.h"
#include "kit/pill_label.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/toggle_chip.h"
#include "kit/turns_texts.h"
#include "left_dock/ui/place_row.h"
#include "platform/paths.h"
#include "settings/ui/settings_nav.h"
#include "view/ui/toolbar_button.h"
#include "settings/ui/font_family_scan.h"
#include "settings/ui/font_select.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/settings_window.h"

namespace tovimar {
namespace {

class SettingsPagesTest : public testing::WorkspaceWindowTest {
protected:
    // Pages go by number: 0 appearance, 1 behaviour, 2 menus, 3 keys, 4 yazi, 5 about. The window
    // is opened through the state, and settle() lets the widgets catch up before a test looks them
    // up.
    void open(uint8_t page) {
        workspace->update([page](WorkspaceState& s) { open_settings_window(s, page, note_now()); });
        settle();
    }
    // A widget that does not exist counts as not selected.
    bool selected(const char* id) const {
        QWidget* widget = find(id);
        return widget && widget->property("selected").toBool();
    }
    // The raw text on disk, for tests that must notice an unwanted write. load_app_settings()
    // reads the same settings back as values.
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
    // Reading through load_app_settings() shows that the choice reached the file, not just the
    // state in memory.
    EXPECT_EQ(load_app_settings().middle_click_folder, "new_tab");

    click(find("sw-toast-done"));
    EXPECT_FALSE(load_app_settings().toast_on_done);
    EXPECT_FALSE(selected("sw-toast-done"));
    // With the file gone, the next change has to create it anew.
    std::filesystem::remove(app_settings_path());
    click(find("sw-toast-done"));
    EXPECT_TRUE(load_app_settings().toast_on_done);  // written again
}

TEST_F(SettingsPagesTest, AnotherFamilysLightChipSwitchesFamilyAndModeAndStopsFollowing) {
    // Starts out following the system in dark mode, so that the single click below has three
    // settings to change: family, mode and follow_system.
    workspace->update([](WorkspaceState& s) {
        s.current_settings.follow_system = true;
        s.current_settings.appearance = "dark";
    });
    open(0);
    // Chip names are made of family and mode, so the old and the new choice can be checked
    // separately.
    EXPECT_TRUE(selected("tcard-pure-dark"));
    click(find("tcard-forest-light"));
    EXPECT_EQ(settings().theme_family, "forest");
    EXPECT_EQ(settings().appearance, "light");
    EXPECT_FALSE(settings().follow_system);
    EXPECT_TRUE(selected("tcard-forest-light"));
    EXPECT_FALSE(selected("tcard-pure-dark"));
    EXPECT_EQ(load_app_settings().theme_family, "forest");
}

TEST_F(SettingsPagesTest, PimSwitchesGreyOutWithoutThePimAndShowingItCallsItBack) {
    // The mascot is off and huffed while its relay switch is still on. This is the mix in which a
    // disabled switch must keep showing its stored value.
    workspace->update([](WorkspaceState& s) {
        s.current_settings.pim_companion = false;
        s.current_settings.pim_relay = true;
        s.current_settings.pim_huffed = true;
    });
    open(0);
    for (const char* id : {"sw-pim-fly", "sw-pim-relay", "sw-pim-countdown"})
        EXPECT_FALSE(find(id)->isEnabled()) << id;
    EXPECT_TRUE(selected("sw-pim-relay"));  // kept
    EXPECT_FALSE(find("pim-huffed-notice")->isHidden());
    // Bringing the mascot back also clears pim_huffed, which hides the notice, and makes the
    // dependent switches usable again.
    click(find("sw-pim-companion"));
    EXPECT_TRUE(settings().pim_companion);
    EXPECT_FALSE(settings().pim_huffed);
    EXPECT_TRUE(find("pim-huffed-notice")->isHidden());
    EXPECT_TRUE(find("sw-pim-relay")->isEnabled());

    // The running companion holds its own copy of the fly setting. A click must therefore change
    // the stored setting and this copy together, in both directions.
    ASSERT_TRUE(workspace->state().companion.fly_to_target);
    click(find("sw-pim-fly"));
    EXPECT_FALSE(settings().pim_fly_to_target);
    EXPECT_FALSE(workspace->state().companion.fly_to_target) << "the mascot stops flying at once";
    EXPECT_FALSE(load_app_settings().pim_fly_to_target);
    click(find("sw-pim-fly"));
    EXPECT_TRUE(workspace->state().companion.fly_to_target);
}

TEST_F(SettingsPagesTest, SameAsCjkDisablesTheLatinSelectAndKeepsItsValue) {
    // A named Latin font gives the disabled field something to keep. Following the CJK font only
    // sets a flag and must not overwrite this name, so switching back can restore it.
    workspace->update([](WorkspaceState& s) { s.current_settings.font_western = "DejaVu Sans"; });
    open(0);
    EXPECT_TRUE(find("settings-font-select-western")->isEnabled());
    click(find("font-follow-cjk"));
    EXPECT_TRUE(settings().font_western_follow_cjk);
    EXPECT_FALSE(find("settings-font-select-western")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("settings-font-select-western")->text(), "DejaVu Sans");
    EXPECT_TRUE(load_app_settings().font_western_follow_cjk);
}

TEST_F(SettingsPagesTest, RefusedSizeAndColourSayWhyAndLeaveTheFileAlone) {
    open(0);
    click(find("ui-font-size-plus"));  // a file to compare with
    const std::string before = file();
    ASSERT_FALSE(before.empty());
    auto* size = find<QLineEdit>("ui-font-size");
    size->setFocus();
    size->setText("abc");
    // Return submits the typed text. "abc" is not a number from 14 to 22, so the message label
    // appears and nothing is saved.
    QTest::keyClick(size, Qt::Key_Return);
    settle();
    EXPECT_FALSE(find("ui-font-size-message")->isHidden());
    EXPECT_EQ(find<QLabel>("ui-font-size-message")->text(), "enter a size from 14 to 22 px");

    // The token editor belongs to one theme family: open the family's editor first, then pick the
    // colour to change. The hex field is only usable after both clicks.
    click(find("tcard-edit-pure"));
    click(find("toksw-accent"));
    auto* hex = find<QLineEdit>("token-hex");
    ASSERT_TRUE(hex && hex->isVisible());
    hex->setFocus();
    hex->setText("#12");
    QTest::keyClick(hex, Qt::Key_Return);
    settle();
    EXPECT_EQ(find<QLabel>("token-hex-message")->text(), "invalid colour: #12");
    // Compared after both refusals, so neither the bad size nor the bad colour may have touched
    // the file.
    EXPECT_EQ(file(), before);

    hex->setText("#2f6bff");
    QTest::keyClick(hex, Qt::Key_Return);
    settle();
    // Overrides are stored by family and mode, then by token, and the hex digits are saved in
    // upper case: "#2f6bff" typed here is read back as "#2F6BFF".
    EXPECT_EQ(load_app_settings().theme_overrides["pure:dark"]["accent"], "#2F6BFF");
    EXPECT_TRUE(find("token-hex-message")->isHidden());
    EXPECT_FALSE(find("tokreset-accent")->isHidden());
    // The reset button shows only while the token has an override, so using it hides it again.
    click(find("tokreset-accent"));
    EXPECT_TRUE(find("tokreset-accent")->isHidden());
}

TEST_F(SettingsPagesTest, ChoosingDeutschTurnsTheWholeWindowGermanAtOnce) {
    open(0);
    ASSERT_NE(find("settings"), nullptr);
    EXPECT_EQ(find("settings")->toolTip(), "Settings");
    auto* language = find<DropdownButton>("appearance-lang");
    ASSERT_NE(language, nullptr);
    // Emits the dropdown's signal directly, which stands for picking the entry without opening the
    // popup.
    emit language->chosen("de");
    settle();
    EXPECT_EQ(load_app_settings().language, "de");
    EXPECT_EQ(find("settings")->toolTip(), "Einstellungen");
    // Gathers label, button and tab texts from the whole window, not just the settings, since the
    // places list beside it has to turn as well.
    QStringList shown;
    for (QLabel* label : window->findChildren<QLabel*>()) shown << label->text();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) shown << button->text();
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
    }
    EXPECT_TRUE(shown.contains("Orte")) << shown.join("|").toStdString();
    // The text itself keeps its normal case, so the search is for "Laufwerke" and not for
    // capitals.
    EXPECT_TRUE(shown.contains("Laufwerke"));  // a heading drawn upper case
    EXPECT_TRUE(shown.contains("Darstellung"));
    EXPECT_FALSE(shown.contains("Places"));
    // The language column is global to the process. Without this the tests that follow would run
    // in German.
    set_language_column(0);
}

// Widgets that paint texts they keep (segments, dropdown options, chips, badges, navigation,
// toolbar and place rows) follow a language change without being rebuilt, and turn back.
TEST_F(SettingsPagesTest, SelfPaintedTextsFollowTheLanguageThereAndBack) {
    // Visits pages 1 and 4 before 0 so that their widgets exist. They are looked up below while
    // page 0 is showing, and must be turned although hidden.
    open(1);
    open(4);
    open(0);
    // Takes a snapshot of one text per kind of widget, keyed by kind. Comparing two snapshots
    // shows whether a language change reached them.
    const auto shown = [this] {
        std::map<std::string, QString> texts;
        texts["segments"] = find<SegmentedControl>("seg-click")->labels().join("|");
        auto* sort = find<DropdownButton>("sel-yazi-sort");
        QStringList options;
        for (const DropdownOption& option : sort->options()) options << option.label;
        texts["options"] = options.join("|");
        texts["sort"] = sort->shown_text();
        texts["nav"] = find<SettingsNavRow>("settings-nav-1")->label();
        texts["toolbar"] = find<ToolbarButton>("tb-organize")->menu_text();
        texts["place"] = find<PlaceRow>("places-trash")->label();
        texts["badge"] = find<PillLabel>("sb-elevated")->text();
        // The chip is found by the start of its name, since the rest of the name is not fixed
        // here. If several match, the last one is kept.
        for (ToggleChip* chip : window->findChildren<ToggleChip*>()) {
            if (chip->objectName().startsWith("fchip-smart-")) texts["chip"] = chip->label();
        }
        std::map<std::string, std::string> plain;
        for (const auto& [key, text] : texts) plain[key] = text.toStdString();
        return plain;
    };
    const std::map<std::string, std::string> english = shown();
    EXPECT_EQ(english.at("segments"), "Select|Open");
    EXPECT_EQ(english.at("chip"), "Smart case");
    auto* language = find<DropdownButton>("appearance-lang");
    ASSERT_NE(language, nullptr);
    emit language->chosen("de");
    settle();
    const std::map<std::string, std::string> german = shown();
    EXPECT_EQ(german.at("segments"), "Auswählen|Öffnen");
    EXPECT_TRUE(german.at("options").starts_with("alphabetisch|natürlich|")) << german.at("options");
    // The dropdown must show the translation of the stored sort value. The value itself stays the
    // untranslated word.
    EXPECT_EQ(german.at("sort"), tovimar::tr(workspace->state().yazi_config.sort_by));
    EXPECT_NE(german.at("sort"), english.at("sort"));
    EXPECT_EQ(german.at("nav"), "Verhalten");
    EXPECT_EQ(german.at("toolbar"), "Organisieren");
    EXPECT_EQ(german.at("place"), "Papierkorb");
    EXPECT_EQ(german.at("badge"), "Erhöhte Rechte");
    EXPECT_EQ(german.at("chip"), "Intelligente Groß-/Kleinschreibung");
    emit language->chosen("en");
    settle();
    // Comparing the whole map also covers the texts that are not spelled out above, such as the
    // sort options.
    EXPECT_EQ(shown(), english);
}

// Every text of every page turned into another language equals the text the page shows when
// built in that language.
TEST_F(SettingsPagesTest, EveryPageTurnedIntoALanguageReadsAsBuiltInIt) {
    // Collects the texts of the six pages in a fixed order. It ends on page 0, and the order has
    // to be the same in both runs because the lists are compared by position.
    const auto texts = [this] {
        for (uint8_t page : {5, 4, 3, 2, 1, 0}) open(page);
        QStringList shown;
        // Records a text and hands it back unchanged, so passing it to turn_texts() reads a
        // widget's own texts without altering them.
        const auto keep = [&shown](const QString& text) {
            shown << text;
            return text;
        };
        for (QWidget* widget : find("settings-overlay")->findChildren<QWidget*>()) {
            // Filled when a worker answers (the update check, the install record).
            if (widget->objectName() == "settings-about-update-status" ||
                widget->objectName() == "settings-about-install-line") {
                continue;
            }
            keep(widget->toolTip());
            // Widgets that paint their own texts give them up only through this interface. The
            // casts below cover the standard Qt widgets, and one widget may add several entries.
            if (auto* own = dynamic_cast<TurnsTexts*>(widget)) own->turn_texts(keep);
            if (auto* label = qobject_cast<QLabel*>(widget)) keep(label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) keep(button->text());
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) keep(edit->placeholderText());
        }
        return shown;
    };
    for (const char* code : {"de", "ja", "zh-CN", "zh-TW", "fr", "ko"}) {
        // Builds the pages in English first. Pages opened only after the switch would be built in
        // the new language, and the test would no longer compare a turned page with a built one.
        texts();
        emit find<DropdownButton>("appearance-lang")->chosen(code);
        settle();
        const QStringList turned = texts();
        // Drops the window and sets it up again, so that the pages are now built in the language
        // that was just saved.
        window.reset();
        SetUp();
        const QStringList built = texts();
        // Must hold before the loop, which uses the same index in both lists.
        ASSERT_EQ(turned.size(), built.size()) << code;
        for (qsizetype i = 0; i < turned.size(); ++i)
            EXPECT_EQ(turned[i].toStdString(), built[i].toStdString()) << code << " " << i;
        // Goes back to English and rebuilds, so the next language also starts from an English
        // window.
        emit find<DropdownButton>("appearance-lang")->chosen("en");
        settle();
        window.reset();
        SetUp();
    }
    EXPECT_EQ(current_language_column(), 0);
}

TEST_F(SettingsPagesTest, KeysShowsEveryActionAndTheProfileAppliesAfterARestart) {
    open(3);
    EXPECT_NE(find("keyedit-Command-palette"), nullptr);
    EXPECT_TRUE(selected("seg-keys-profile-1"));
    click(find("seg-keys-profile-0"));
    // Choosing the profile saves it at once, but the status tells the user that it takes effect
    // only after a restart.
    EXPECT_EQ(load_app_settings().keys_profile, "windows");
    EXPECT_EQ(workspace->state().notes.status_message(), "Key profile applies after restart");
    auto* filter = find<QLineEdit>("keys_filter_input");
    ASSERT_NE(filter, nullptr);
    filter->setFocus();
    QTest::keyClicks(filter, "palette");
    settle();
    EXPECT_NE(find("keyedit-Command-palette"), nullptr);
    // Rows that do not match have no widget at all after filtering, so the lookup gives null and
    // not a hidden button.
    EXPECT_EQ(find("keyedit-Copy"), nullptr);
}

// The pencil and the key-map file button reveal keymap.toml: where no file manager answers on the
// bus, the settings close and the active pane opens its folder with the file under the cursor.
// Before the file exists the status says where it would be; rows it cannot bind are listed.
TEST_F(SettingsPagesTest, EditButtonsRevealKeymapTomlAndTheUnboundRowsAreListed) {
    const std::string path = yazi_keymap_path();
    // Waits up to ten seconds for a status text, because the answer to a reveal request may come
    // after the click has returned.
    const auto status_is = [&](const std::string& text) {
        return QTest::qWaitFor(
            [&] { return workspace->state().notes.status_message() == text; }, 10000);
    };
    open(3);
    click(find("keyedit-Command-palette"));
    EXPECT_TRUE(status_is("keymap.toml does not exist yet: " + path));
    // With nothing to reveal, the settings stay open and only the status changes.
    EXPECT_TRUE(workspace->state().settings_open);

    // Written while the page is open, so the row has to appear without reopening it. The binding g
    // then d running "cd ~/Downloads" becomes "g d", an arrow and the command.
    data.write("yazi/keymap.toml",
               "[mgr]\nprepend_keymap = [ { on = [\"g\", \"d\"], run = \"cd ~/Downloads\" } ]\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("keys-unbound-row-0") != nullptr; }, 10000));
    EXPECT_EQ(find<QLabel>("keys-unbound-row-0")->text(), "g d \u2192 cd ~/Downloads");
    EXPECT_EQ(find("keys-unbound-row-1"), nullptr);

    click(find("keys-keymap-file"));
    EXPECT_TRUE(status_is("Edit bindings in keymap.toml"));
    const WorkspaceState& state = workspace->state();
    // Settings that are still open and not closing mean that a file manager took the request. The
    // checks below are for the other path, so they are skipped.
    if (state.settings_open && !state.settings_closing) {
        GTEST_SKIP() << "a file manager on the bus showed it";
    }
    const PanePtr pane = active_pane_entity(workspace->state());
    ASSERT_NE(pane, nullptr);
    // The folder may take a moment to load, and the cursor can be empty until then, so it is
    // tested before its path is read.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pane->select.cursor && pane->select.cursor->path == path; }, 10000));
    // Pane locations of folders end in a slash, which the parent path lacks.
    EXPECT_EQ(pane->location.current_location, PathRules::parent(path).value() + "/");
}

TEST_F(SettingsPagesTest, SortBySizeRewritesYaziTomlAndAnUnknownValueShowsAsIs) {
    // Sets a value directly in the state, before the page opens, to see that the dropdown shows it
    // as it is and does not fall back to another option.
    workspace->update([](WorkspaceState& s) { s.yazi_config.sort_by = "random"; });
    open(4);
    auto* sort = find<DropdownButton>("sel-yazi-sort");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->shown_text(), "random");
    emit sort->chosen("size");
    settle();
    EXPECT_EQ(workspace->state().yazi_config.sort_by, "size");
    EXPECT_EQ(sort->shown_text(), "size");
    // The quotes are part of the search, so the word must stand in yazi.toml as a string value.
    EXPECT_NE(testing::read_text(yazi_toml_path()).find("\"size\""), std::string::npos);
}

TEST_F(SettingsPagesTest, AboutAsksBeforeUninstallingAndChecksForUpdates) {
    open(5);
    EXPECT_NE(find("settings-about-oss-table"), nullptr);
    click(find("settings-install-uninstall"));
    // The button only asks: it leaves a pending question of the kind "uninstall" in the state.
    ASSERT_TRUE(workspace->state().pending_confirm.has_value());
    EXPECT_EQ(workspace->state().pending_confirm->kind, "uninstall");
    // Withdraws the question without answering it, so that nothing is uninstalled and the switch
    // below is clicked without it.
    workspace->update([](WorkspaceState& s) { s.pending_confirm.reset(); });
    click(find("sw-auto-update"));
    EXPECT_EQ(load_app_settings().auto_update, settings().auto_update);
}

// A credit link hands the full repository address to xdg-open; without xdg-open it says so.
TEST_F(SettingsPagesTest, ACreditLinkOpensItsRepositoryOrSaysWhyNot) {
    testing::TempDir bin;
    testing::ScopedEnv env;
    // The folder is still empty, so the first click cannot find xdg-open anywhere on PATH.
    env.set("PATH", bin.path());
    open(5);
    click(find("settings-about-link-0"));
    settle_until([&] {
        return workspace->state().notes.status_message().starts_with("open failed");
    });
    EXPECT_EQ(workspace->state().notes.status_message(), "open failed: xdg-open not found");

    const std::string opened = bin / "opened";
    const std::string xdg_open = bin / "xdg-open";
    std::ofstream(xdg_open) << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened << ".part && /bin/mv "
                            << opened << ".part " << opened << "\n";
    std::filesystem::permissions(xdg_open, std::filesystem::perms::owner_all);
    click(find("settings-about-link-0"));
    // Polls for the file because the script runs in a process of its own. The deadline keeps a
    // failed start from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing::read_text(opened), find("settings-about-link-0")->toolTip().toStdString());
    EXPECT_TRUE(find("settings-about-link-0")->toolTip().startsWith("https://"));
}

TEST_F(SettingsPagesTest, MenusDimTheEndArrowsAndEveryToolUnderTheSystemMenu) {
    open(2);
    const MenuScheme* scheme = custom_menu_scheme(settings());
    ASSERT_NE(scheme, nullptr);
    // The ids are copied into strings here, since the click below changes the settings and the
    // scheme pointer is not used after it.
    const QString first = QString::fromStdString(scheme->items.front().id);
    const QString last = QString::fromStdString(scheme->items.back().id);
    EXPECT_FALSE(find("menu-up-" + first)->isEnabled());
    EXPECT_FALSE(find("menu-down-" + last)->isEnabled());
    // The first item can move down only if another follows, so the scheme needs at least two items
    // for this check.
    EXPECT_TRUE(find("menu-down-" + first)->isEnabled());
    // The system menu takes no custom order, so even the arrow that was just usable is disabled
    // now.
    click(find("sw-menu-use-system"));
    EXPECT_TRUE(settings().use_system_menu);
    EXPECT_FALSE(find("menu-down-" + first)->isEnabled());
    EXPECT_FALSE(find("menu-add-sep-" + first)->isEnabled());
}

TEST(FontFamilies, TheCjkFilterKeepsCjkFontsAndMonospaceStartsWithGeistMono) {
    EXPECT_FALSE(next_cjk_font_family("DejaVu Sans"));
    EXPECT_FALSE(next_cjk_font_family("DejaVu Sans Mono"));
    EXPECT_TRUE(next_cjk_font_family("Noto Sans CJK JP"));
    EXPECT_TRUE(next_cjk_font_family("微软雅黑"));
    // Geist Mono moves to the front from second place and the others keep their order. Arial stays
    // in the list although it is not monospace.
    const std::vector<std::string> items =
        monospace_font_items({"Arial", "Geist Mono", "Noto Sans CJK JP"});
    EXPECT_EQ(items, (std::vector<std::string>{"Geist Mono", "Arial", "Noto Sans CJK JP"}));
    // Reads the fonts installed on the machine, so the last check needs Noto Sans CJK JP to be
    // present and listed exactly once.
    const FontFamilyLists lists = read_font_family_lists();
    EXPECT_TRUE(std::ranges::is_sorted(lists.families));
    EXPECT_EQ(std::ranges::count(lists.cjk, "DejaVu Sans"), 0);
    EXPECT_EQ(std::ranges::count(lists.cjk, "Noto Sans CJK JP"), 1);
}

TEST_F(SettingsPagesTest, ATypedFontSearchSurvivesRefreshes) {
    open(0);
    auto* select = find<FontSelect>("settings-font-select-mono");
    ASSERT_NE(select, nullptr);
    select->setFocus();
    // Selects the shown font name so that the typed letters replace it instead of being added to
    // it.
    select->selectAll();
    QTest::keyClicks(select, "deja");
    // Changes an unrelated setting to force a refresh. The refresh must not put the chosen font's
    // name back over the unfinished search.
    workspace->update([](WorkspaceState& s) { s.current_settings.list_density = "compact"; });
    settle();
    EXPECT_EQ(select->text(), "deja");
}

}  // namespace
}  // namespace tovimar
