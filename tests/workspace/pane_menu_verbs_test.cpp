/*
 * Runs menu verbs through run_pane_menu_verb on a real temporary folder and checks what they leave
 * behind: files and links on disk, pane and workspace state, the saved settings file, or the
 * window step returned to the caller. The fixture points the first pane at that folder and catches
 * clipboard writes in a vector. Verbs are spelled in several ways on purpose ("NewFolder",
 * "newfolder", "Copy_As_Path"), so matching has to ignore case and separators.
 */
#include "workspace/pane_menu_verbs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/app_settings.h"
#include "data/data_paths.h"
#include "pane/pane_entry.h"
#include "pane/pane_rows.h"
#include "platform/process.h"
#include "support/temp_dir.h"
#include "workspace/workspace_test_support.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WorkspaceFixture;
using Step = PaneVerbWindowStep;

// The clipboard callback captures `this`, so a fixture has to stay where it was built: a copied or
// moved one would still write into the old object's vector.
struct VerbFixture : WorkspaceFixture {
    TempDir dir;
    PanePtr pane;
    std::vector<std::string> clipboard;
    VerbFixture() {
        pane = shell().pane_entities_in_tree_order().front();
        // The pane's location ends in a slash while dir.path() does not. Several tests pass both
        // spellings and expect them to mean the same folder.
        pane->location.current_location = dir.path() + "/";
        state.clipboard.write_text = [this](const std::string& text) -> Status {
            clipboard.push_back(text);
            return {};
        };
    }
    Step run(const std::string& verb, const std::string& path, bool is_dir,
             const std::string& id = "") {
        // The id goes second in the request although it is the last argument here. It is empty
        // unless a test wants the id, not the verb text, to pick the action.
        return run_pane_menu_verb(state, *pane, {verb, id, path, is_dir}, now);
    }
    std::string cwd() const { return dir.path() + "/"; }
};

TEST(PaneMenuVerbs, NewItemsNeverReplaceAndOpenTheirRename) {
    VerbFixture f;
    fs::create_directory(f.dir / "sub");
    const std::string file = f.dir.write("a.txt", "x");

    f.run("NewFolder", file, false);  // a file row: the current folder
    EXPECT_TRUE(fs::is_directory(f.dir / "New folder"));
    EXPECT_EQ(f.pane->rename.target, f.dir / "New folder");
    // The same call again finds its name taken, so it must count up to " (1)" and not fail or
    // reuse the folder.
    f.run("NewFolder", file, false);
    EXPECT_TRUE(fs::is_directory(f.dir / "New folder (1)"));
    f.run("newfolder", f.dir / "sub", true);  // a folder row: inside it
    EXPECT_TRUE(fs::is_directory(f.dir / "sub/New folder"));

    f.run("NewTextDocument", file, false);
    EXPECT_TRUE(fs::is_regular_file(f.dir / "New text document.txt"));
    EXPECT_EQ(fs::file_size(f.dir / "New text document.txt"), 0u);
    EXPECT_EQ(f.pane->rename.target, f.dir / "New text document.txt");

    // Taking the plain name first with known text shows two things: the old bytes survive, and the
    // counter goes before the extension, giving "New compressed folder (1).zip".
    f.dir.write("New compressed folder.zip", "taken");
    f.run("NewCompressedFolder", file, false);
    const std::string zip = f.dir / "New compressed folder (1).zip";
    EXPECT_EQ(testing::read_text(f.dir / "New compressed folder.zip"), "taken");
    ProcessSpec unzip;
    unzip.argv = {"unzip", "-l", zip};
    // The exit code is not compared. The verdict is read from the text, with both output streams
    // joined so that it does not matter which one carries the message.
    const auto listed = run_process(unzip);
    ASSERT_TRUE(listed);
    // unzip reads the archive and finds it empty (a file without the record is "not a zipfile").
    EXPECT_NE((listed->out + listed->err).find("zipfile is empty"), std::string::npos)
        << listed->out << listed->err;
    // A zip archive without entries is just its end-of-central-directory record, which takes 22
    // bytes when it has no comment.
    EXPECT_EQ(fs::file_size(zip), 22u);
}

TEST(PaneMenuVerbs, LinksPointAtTheEntryOrTheFolder) {
    VerbFixture f;
    const std::string file = f.dir.write("report.pdf", "x");
    // The link name drops the extension, so "report.pdf" gives "report - Shortcut", and the second
    // run counts up. NewLink gets the same file row but links to the pane's folder instead.
    f.run("link", file, false);
    f.run("link", file, false);
    f.run("NewLink", file, false);
    EXPECT_EQ(fs::read_symlink(f.dir / "report - Shortcut"), file);
    EXPECT_EQ(fs::read_symlink(f.dir / "report - Shortcut (1)"), file);
    // filename() gives the last component only because dir.path() has no trailing slash; with one
    // it would be empty.
    const std::string folder_name = fs::path(f.dir.path()).filename();
    EXPECT_EQ(fs::read_symlink(f.dir / (folder_name + " - Shortcut")), f.dir.path());
}

TEST(PaneMenuVerbs, ViewArrangeAndGroupingCycleWithTheirStatus) {
    VerbFixture f;
    // Starting at the last mode of the cycle makes the first step wrap round: size, mtime,
    // permissions, size, mtime.
    f.pane->view.line_mode = "size";
    const char* modes[] = {"mtime", "permissions", "size", "mtime"};
    for (const char* mode : modes) {
        f.run("view", f.cwd(), true);
        EXPECT_EQ(f.pane->view.line_mode, mode);
    }
    EXPECT_EQ(status_message(f.state), "view mode changed");
    f.pane->view.sort_mode = SortMode::natural;
    f.run("arrange", f.cwd(), true);
    EXPECT_EQ(f.pane->view.sort_mode, SortMode::modified);
    f.run("Arrange", f.cwd(), true);
    EXPECT_EQ(f.pane->view.sort_mode, SortMode::type);
    f.run("arrange", f.cwd(), true);
    EXPECT_EQ(f.pane->view.sort_mode, SortMode::name);
    EXPECT_EQ(status_message(f.state), "sort column changed");
    // Grouping is answered with a message alone, and the verb still counts as handled.
    f.run("groupby", f.cwd(), true);
    EXPECT_EQ(status_message(f.state), "this list does not support grouping");
}

TEST(PaneMenuVerbs, CopyPathTakesTheFirstSelectedItem) {
    VerbFixture f;
    std::vector<PaneEntry> rows;
    for (const char* name : {"a", "b", "c"}) {
        const std::string path = f.dir.write(name, "");
        rows.push_back(make_pane_entry(name, path, 0, false));
        f.pane->select.selection.push_back({path, false});
    }
    f.pane->listing.rows = rows;
    // Computed from the pane itself, so the key matches and the three hand-made rows count as
    // current. A different key would make them look stale.
    f.pane->listing.rows_key = pane_rows_key(*f.pane);  // shown as they are
    f.run("copyaspath", f.dir / "c", false);
    f.run("anything", f.dir / "c", false, "copy-as-path");
    // Both calls were made on row "c", yet the clipboard got "a" twice: the first selected item
    // wins over the clicked row. The second call also shows that the id "copy-as-path" decides
    // even when the verb text means nothing.
    EXPECT_EQ(f.clipboard, (std::vector<std::string>{f.dir / "a", f.dir / "a"}));
    // The slash binds tighter than the plus, so the path is joined first and the message text is
    // put in front of it.
    EXPECT_EQ(status_message(f.state), "copied path: " + f.dir / "a");
    // With nothing selected, the clicked row is the one copied.
    f.pane->select.selection.clear();
    f.run("Copy_As_Path", f.dir / "c", false);
    EXPECT_EQ(f.clipboard.back(), f.dir / "c");
}

TEST(PaneMenuVerbs, WindowStepsForDialogsMenusPickerAndLayout) {
    VerbFixture f;
    const std::string file = f.dir.write("a.txt", "");
    EXPECT_EQ(f.run("properties", file, false), (Step{Step::Kind::properties, {file}}));
    EXPECT_EQ(f.run("previousversions", file, false), (Step{Step::Kind::properties, {file}}));
    EXPECT_EQ(f.run("openas", file, false), (Step{Step::Kind::application_picker, {file}}));
    // This step carries the verb itself, not the path, since the caller needs to know which layout
    // action to run.
    EXPECT_EQ(f.run("layout-close", file, false), (Step{Step::Kind::layout_verb, {"layout-close"}}));
    // The kind of menu depends on the path: the pane's own folder gives the background menu and
    // another entry gives the item menu. The folder without its slash is recognised too and comes
    // back with the slash added.
    EXPECT_EQ(f.run("contextmenu", f.cwd(), true), (Step{Step::Kind::background_menu, {f.cwd()}}));
    EXPECT_EQ(f.run("contextmenu", f.dir.path(), true),
              (Step{Step::Kind::background_menu, {f.cwd()}}));
    EXPECT_EQ(f.run("contextmenu", file, false), (Step{Step::Kind::item_menu, {file}}));
    // A default Step means the window has nothing to do, and the verb leaves no menu items in the
    // pane either.
    EXPECT_EQ(f.run("compress", file, false), Step{});
    EXPECT_EQ(f.pane->app.context_menu_items.size(), 0u);
}

TEST(PaneMenuVerbs, SendToPlacesAppendsAndAnUnreadableFileStaysUntouched) {
    VerbFixture f;
    fs::create_directory(f.dir / "photos");
    f.run("sendtoplaces", f.dir / "photos", true);
    EXPECT_EQ(status_message(f.state), "Added to Places");
    // Parsed from the file and not from the state, so this proves that the entry was really saved.
    // back() also shows that it was appended at the end.
    const auto saved = parse_app_settings(testing::read_text(app_settings_path()));
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->places_tree.empty());
    const SidebarNode& node = saved->places_tree.back();
    EXPECT_EQ(node.name, "photos");
    EXPECT_EQ(node.path, f.dir / "photos");
    EXPECT_TRUE(node.is_dir);
    EXPECT_FALSE(node.id.empty());

    const std::string tool = f.dir.write("tool.sh", "");
    f.run("sendtoapps", tool, false);
    EXPECT_EQ(status_message(f.state), "Added to Quick Launch");
    const auto apps = parse_app_settings(testing::read_text(app_settings_path()));
    ASSERT_TRUE(apps);
    // A launcher entry is named without its extension: "tool.sh" becomes "tool".
    EXPECT_EQ(apps->apps_tree.back().name, "tool");
    // Saving the app must carry over the place stored before it, since both trees live in the same
    // settings file.
    EXPECT_EQ(apps->places_tree.back().path, f.dir / "photos");

    // Settings that cannot be parsed must stop the save. Writing over them would lose whatever the
    // user still has in that file.
    f.data.write("app-settings.json", "{ not json");
    f.run("sendtoplaces", tool, false);
    EXPECT_TRUE(status_message(f.state).starts_with("cannot save settings: "))
        << status_message(f.state);
    EXPECT_EQ(testing::read_text(app_settings_path()), "{ not json");
}

TEST(PaneMenuVerbs, PinToQuickAccessPinsTheFolderToPlaces) {
    VerbFixture f;
    fs::create_directory(f.dir / "photos");
    const std::string file = f.dir.write("photos/cat.png", "");
    const std::string folder_name = fs::path(f.dir.path()).filename();
    // The rows run one after another on a single fixture, so each check of back() follows the pins
    // made before it. The third row comes with a trailing slash and is stored without it, which
    // also gives the node a usable name.
    const struct {
        std::string path;
        bool is_dir;
        std::string pinned, name;
    } rows[] = {
        {f.dir / "photos", true, f.dir / "photos", "photos"},
        {file, false, f.dir / "photos", "photos"},  // a file row: its folder
        {f.cwd(), true, f.dir.path(), folder_name},  // the background: the pane's folder
    };
    for (const auto& row : rows) {
        f.run("pintohome", row.path, row.is_dir);
        EXPECT_EQ(status_message(f.state), "Added to Places") << row.path;
        const auto saved = parse_app_settings(testing::read_text(app_settings_path()));
        ASSERT_TRUE(saved);
        const SidebarNode& node = saved->places_tree.back();
        EXPECT_EQ(node.path, row.pinned);
        EXPECT_EQ(node.name, row.name);
        EXPECT_TRUE(node.is_dir);
        // The dock's tree in memory has to change together with the file, without a reload.
        EXPECT_EQ(f.state.left_dock.places_tree.back().path, row.pinned) << "shown at once";
    }
}

}  // namespace
}  // namespace tovimar
