/*
 * Checks how the settings become JSON, how they are read and repaired, and what a save keeps from
 * the file already there. parse_app_settings decides whether a text is readable; load_app_settings
 * gives the defaults when it is not and otherwise repairs single values. write_app_settings stores
 * the record it gets, while save_app_settings first takes over the sidebar trees found on disk.
 * Some repairs stay in memory and others are written back, so several tests look at the file again
 * after a load.
 */
#include "data/app_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "data/settings_test_support.h"

namespace tovimar {
namespace {

using testing::read_text;

// The macro and the path are adjacent string literals and join at compile time, so the golden file
// is read from the source tree.
std::string golden_default_file() {
    return read_text(TOVIMAR_TESTS_SOURCE_DIR "/data/golden/app-settings-default.json");
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets tests compare whole lists and use
    // indexes.
    std::ranges::sort(names);
    return names;
}

class AppSettingsFile : public testing::SettingsFolder {};

TEST_F(AppSettingsFile, DefaultRecordIsWrittenExactlyAsTheGoldenFile) {
    const std::string golden = golden_default_file();
    // An empty golden text would prove nothing, so the test stops here.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(app_settings_json_text(default_app_settings()), golden);
    ASSERT_TRUE(write_app_settings(default_app_settings()));
    EXPECT_EQ(settings_text(), golden);
    // Loads what was just written, then checks that the load itself did not change the file.
    EXPECT_EQ(load_app_settings(), default_app_settings());
    EXPECT_EQ(settings_text(), golden) << "a default file needs no repair";
}

TEST_F(AppSettingsFile, EveryKeyRoundTripsThroughTheFile) {
    AppSettings settings;
    // The fractions used in this test, such as 16.5 and 480.25, are exact in binary, so the
    // equality check at the end needs no tolerance.
    settings.ui_font_size = 16.5f;
    settings.active_theme.reset();
    settings.theme_overrides["pure:dark"]["accent"] = "#112233aa";
    settings.pane_click = PaneClick::Open;
    settings.cross_pane_drag = CrossPaneDrag::Move;
    settings.workspace_tab_style = WorkspaceTabStyle::Underline;
    settings.settings_float = FloatGeom{10.5f, 20, 640, 480.25f};
    settings.places_tree.push_back(
        {SidebarNode::Kind::Shortcut, "n1", "Home", "#abc", true, {}, "/home/u", true});
    settings.icon_config.stroke = 2.25f;
    settings.icon_config.paths["folder"] = "M0 0";
    const std::string text = app_settings_json_text(settings);
    EXPECT_NE(text.find("\"stroke\": 2.25"), std::string::npos);
    // An optional without a value is written as null and not left out. Reading accepts null for
    // such members and gives an empty optional again.
    EXPECT_NE(text.find("\"remote_float\": null"), std::string::npos);
    EXPECT_NE(text.find("\"active_theme\": null"), std::string::npos);
    const auto parsed = parse_app_settings(text);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(*parsed, settings);
}

TEST_F(AppSettingsFile, ReadingRulesDecideWhatMakesTheFileUnreadable) {
    struct Case {
        const char* text;
        bool readable;
    };
    // Unknown names are ignored, but a repeated key makes the text unreadable, also inside a
    // nested object. An unknown word is forgiven for workspace_tab_style and refused for
    // pane_click; a number is refused for both kinds of error, so "tabs" reads and 3 does not.
    // null suits the optional settings_float and active_theme, but not language. Records must be
    // complete: settings_float with only x, y and w fails.
    const Case cases[] = {
        {R"({"ui_font_size": 16})", true},
        {R"({"zzz_unknown": [1, {"a": 2}], "language": "de"})", true},
        {R"({"workspace_tab_style": "tabs"})", true},
        {R"({"settings_float": null, "active_theme": null})", true},
        {R"({"language": "de"} x)", false},
        {R"({"language": "de", "language": "fr"})", false},
        {R"({"icon_config": {"cap": "round", "cap": "square"}})", false},
        {R"({"pane_click": "click"})", false},
        {R"({"cross_pane_drag": "link"})", false},
        {R"({"workspace_tab_style": 3})", false},
        {R"({"language": null})", false},
        {R"({"ui_font_size": "14"})", false},
        {R"({"settings_float": {"x": 1, "y": 2, "w": 3}})", false},
        {R"({"colors": {"titlebar": "#000000"}})", false},
        {R"({"themes": [{"name": "A", "colors": {}}]})", false},
        {R"({"menu_schemes": [{"name": "x"}]})", false},
        {R"({"places_tree": [{"id": "a", "name": "b", "path": "/"}]})", false},
        {R"([])", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_app_settings(c.text).ok(), c.readable) << c.text;
    }
}

TEST_F(AppSettingsFile, LoadingRepairsInMemoryAndRewritesOnlyWhenARepairAsks) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file at all
        std::function<void(const AppSettings&)> check;
    };
    const auto defaults = default_app_settings();
    // An unreadable file is given up as a whole: with an unknown click word, the valid "de" beside
    // it is lost too and the defaults apply. In a readable file each absent key gets its own
    // fallback, so an empty object has no active theme. Font sizes are held between 14 and 22,
    // which turns 40 into 22 and 8 into 14. The "system" scheme stays only when use_system_menu is
    // on.
    const Case cases[] = {
        {"no file", std::nullopt, [&](const AppSettings& s) { EXPECT_EQ(s, defaults); }},
        {"empty object", "{}",
         [&](const AppSettings& s) {
             EXPECT_EQ(s.language, "");
             EXPECT_EQ(s.active_theme, std::nullopt);
             EXPECT_FALSE(s.font_custom_enabled) << "read as true, then cleared";
             EXPECT_EQ(s.themes, builtin_named_themes());
             EXPECT_EQ(s.menu_schemes, default_menu_schemes());
         }},
        {"unknown click word", R"({"pane_click": "click", "language": "de"})",
         [&](const AppSettings& s) { EXPECT_EQ(s, defaults); }},
        {"nested repeated key",
         R"({"language": "de", "icon_config": {"stroke": 1.25, "stroke": 2.25}})",
         [&](const AppSettings& s) { EXPECT_EQ(s, defaults); }},
        {"lenient tab style", R"({"workspace_tab_style": "tabs"})",
         [](const AppSettings& s) {
             EXPECT_EQ(s.workspace_tab_style, WorkspaceTabStyle::Segmented);
         }},
        {"known tab style", R"({"workspace_tab_style": "pill"})",
         [](const AppSettings& s) { EXPECT_EQ(s.workspace_tab_style, WorkspaceTabStyle::Pill); }},
        {"font too large", R"({"ui_font_size": 40})",
         [](const AppSettings& s) { EXPECT_EQ(s.ui_font_size, 22.0f); }},
        {"font too small", R"({"ui_font_size": 8})",
         [](const AppSettings& s) { EXPECT_EQ(s.ui_font_size, 14.0f); }},
        {"system scheme without the system menu", R"({"active_menu_scheme": "system"})",
         [](const AppSettings& s) { EXPECT_EQ(s.active_menu_scheme, "custom-default"); }},
        {"system scheme with the system menu",
         R"({"active_menu_scheme": "system", "use_system_menu": true})",
         [](const AppSettings& s) { EXPECT_EQ(s.active_menu_scheme, "system"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder of the case before, so that "no file" really starts without one.
        std::filesystem::remove_all(dir.data());
        if (c.file) write_settings(*c.file);
        c.check(load_app_settings());
        if (c.file) {
            // The repairs in this table stay in memory: a font size of 40 loads as 22, but the
            // file still says 40.
            EXPECT_EQ(settings_text(), *c.file) << "the file is left as it was";
            EXPECT_EQ(folder_names(dir.data()), std::vector<std::string>{"app-settings.json"});
        } else {
            EXPECT_FALSE(std::filesystem::exists(dir.data())) << "loading creates nothing";
        }
    }
}

// Members a newer version wrote survive our saves, after the known keys and in file order.
TEST_F(AppSettingsFile, UnknownMembersSurviveASaveAfterTheKnownKeys) {
    write_settings(R"({"zeta_option": [1, 2], "language": "fr",
                       "future_option": {"nested": {"deep": "x"}, "n": 1.5}})");
    // The loaded record carries the unknown members with it, and the save writes them out from
    // there.
    AppSettings settings = load_app_settings();
    settings.language = "de";
    ASSERT_TRUE(save_app_settings(settings));
    const std::string text = settings_text();
    const size_t last_known = text.find("\"auto_update\"");
    const size_t zeta = text.find("\"zeta_option\"");
    const size_t future = text.find("\"future_option\"");
    // A missing text gives npos, the largest size_t, which would pass the less-than checks below,
    // so it is ruled out first.
    ASSERT_NE(zeta, std::string::npos);
    ASSERT_NE(future, std::string::npos);
    EXPECT_LT(last_known, zeta);
    EXPECT_LT(zeta, future);

    const AppSettings again = load_app_settings();
    EXPECT_EQ(again.language, "de");
    EXPECT_EQ(again.unknown_members["future_option"]["nested"]["deep"], "x");
    EXPECT_EQ(again.unknown_members["zeta_option"], Json::parse("[1, 2]"));
    EXPECT_EQ(again, settings);
}

TEST_F(AppSettingsFile, ChineseNamesOfTopLevelFolderShortcutsBecomeEnglish) {
    // A rename needs both a known Chinese name and a matching last path part, where a slash at the
    // end does not matter. The third path holds one backslash after JSON unescaping, so its last
    // part is "u\Downloads" and the name stays. Both trees are repaired, but only at their top
    // level.
    write_settings(R"({"places_tree": [
        {"type": "shortcut", "id": "a", "name": "桌面", "path": "/home/u/Desktop/"},
        {"type": "shortcut", "id": "b", "name": "文件夹", "path": "/home/u/Documents"},
        {"type": "shortcut", "id": "c", "name": "下载", "path": "/home/u\\Downloads"},
        {"type": "group", "id": "g", "name": "G", "children": [
            {"type": "shortcut", "id": "d", "name": "下載", "path": "/home/u/Downloads"}]}],
      "apps_tree": [{"type": "shortcut", "id": "e", "name": "下載", "path": "/srv/Downloads"}]})");
    const AppSettings settings = load_app_settings();
    EXPECT_EQ(settings.places_tree[0].name, "Desktop");
    EXPECT_EQ(settings.places_tree[1].name, "Documents");
    EXPECT_EQ(settings.places_tree[2].name, "下载") << "\"\\\" is part of a name";
    EXPECT_EQ(settings.places_tree[3].children[0].name, "下載") << "group children stay";
    EXPECT_EQ(settings.apps_tree[0].name, "Downloads");
    // Parses the stored text directly, because another load would repair it again and hide a
    // missing write-back.
    EXPECT_EQ(parse_app_settings(settings_text())->places_tree, settings.places_tree)
        << "the repair is written back";
}

TEST_F(AppSettingsFile, LeftDockTreesSurviveASaveFromAnOlderCopy) {
    AppSettings workspace_copy = load_app_settings();
    // Puts a file with the original trees on disk; workspace_copy keeps those trees while the dock
    // changes its own.
    ASSERT_TRUE(save_app_settings(workspace_copy));

    AppSettings dock = load_app_settings();
    dock.places_tree.push_back({SidebarNode::Kind::Shortcut,
                                "n7",
                                "Music",
                                std::nullopt,
                                true,
                                {},
                                "/home/u/Music",
                                true});
    dock.apps_tree.push_back(
        {SidebarNode::Kind::Group, "g1", "Tools", "#fff", false, {}, "", false});
    // Uses write and not save: a save would first replace the dock's new trees with the old ones
    // on disk.
    ASSERT_TRUE(write_app_settings(dock));

    workspace_copy.language = "ja";
    // The trees come from the file and the rest from the caller, so the result has the dock's
    // Music and Tools entries together with language "ja". The argument itself is updated, which
    // keeps the caller's next save from working with old trees.
    ASSERT_TRUE(save_app_settings(workspace_copy));
    EXPECT_EQ(workspace_copy.places_tree, dock.places_tree) << "the caller's copy takes them too";
    const AppSettings reloaded = load_app_settings();
    EXPECT_EQ(reloaded.places_tree, dock.places_tree);
    EXPECT_EQ(reloaded.apps_tree, dock.apps_tree);
    EXPECT_EQ(reloaded.language, "ja");
}

TEST_F(AppSettingsFile, UnreadableFileIsKeptOnceBeforeItIsReplaced) {
    // The repeated language key is what makes this text unreadable; the empty places_tree in it
    // must not replace the caller's tree later.
    const std::string broken = "{\"language\": \"de\", \"language\": \"fr\", \"places_tree\": []}";
    write_settings(broken);
    AppSettings settings = load_app_settings();
    EXPECT_EQ(settings, default_app_settings());
    EXPECT_EQ(settings_text(), broken);
    EXPECT_EQ(folder_names(dir.data()).size(), 1u) << "loading never writes";

    settings.places_tree.push_back(
        {SidebarNode::Kind::Shortcut, "n1", "Tmp", std::nullopt, true, {}, "/tmp", true});
    ASSERT_TRUE(save_app_settings(settings));
    // The first save has already put a readable file in place, so the second makes no further copy
    // and the folder holds two files.
    ASSERT_TRUE(save_app_settings(settings));
    const auto names = folder_names(dir.data());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "app-settings.json");
    // Only the start of the name is compared, because the part after the last dash is not fixed
    // here.
    EXPECT_TRUE(names[1].starts_with("app-settings.json.unreadable-")) << names[1];
    EXPECT_EQ(read_text(dir / names[1]), broken);
    EXPECT_EQ(load_app_settings().places_tree, settings.places_tree)
        << "a file that did not parse gives no trees to take over";
}

TEST_F(AppSettingsFile, FailedWriteLeavesTheOldFile) {
    const std::string old_text = R"({"language": "ko"})";
    write_settings(old_text);
    AppSettings settings = load_app_settings();
    settings.language = "de";

    // Refuse files longer than a few bytes, so the write fails even for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code under test can handle.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
    // without privileges. The 64 bytes are enough for the old text but not for a full settings
    // record.
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later, once the limit is lifted, since a test report written
    // to a file would be cut off by it too.
    const Status written = save_app_settings(settings);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(settings_text(), old_text);
    // The failed save must also leave no partial or temporary file beside the old one.
    EXPECT_EQ(folder_names(dir.data()), std::vector<std::string>{"app-settings.json"});
}

TEST_F(AppSettingsFile, SettingsFolderThatCannotBeMadeIsAnError) {
    // The stream is a temporary that closes at the end of the statement, so a plain file stands at
    // the folder's path before the write starts.
    std::ofstream(dir.data()) << "a file where the folder belongs";
    const Status written = write_app_settings(default_app_settings());
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error().message.empty());
}

TEST_F(AppSettingsFile, ThemeRepairsOnLoadAreWrittenBack) {
    // The stored theme has the name of a built-in one but says "dark" and has black for each
    // color. Loading goes by the name and restores the built-in light colors and appearance.
    write_settings(R"({"active_theme": "Default Light", "themes": [
        {"name": "Default Light", "mode": "dark", "colors": {"titlebar": "#000000",
         "toolbar": "#000000", "divider": "#000000", "background": "#000000",
         "foreground": "#000000", "accent": "#000000", "selection": "#000000",
         "border": "#000000"}}]})");
    const AppSettings settings = load_app_settings();
    EXPECT_EQ(settings.colors, default_light_theme_colors());
    EXPECT_EQ(settings.appearance, "light");
    // Reads the stored text without the load repairs, so the light colors can only come from a
    // write-back. Unlike the font clamp, this repair changes the file.
    const auto stored = parse_app_settings(settings_text());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->colors, default_light_theme_colors());
    EXPECT_EQ(stored->themes, settings.themes);
}

}  // namespace
}  // namespace tovimar
