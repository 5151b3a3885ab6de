/*
 * Exercises theme export and import against a real workspace whose settings are loaded from a temp
 * data folder. The export dialog is opened only to check its setup; the user's choice of a file is
 * played by calling theme_export_chosen or theme_import_chosen with a path. Outcomes are read from
 * the status note, from the workspace state and from the settings file on disk, so a change that
 * was shown but not saved would be noticed.
 */
#include "settings/ui/theme_file_dialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "data/translation.h"
#include "settings/theme_file.h"
#include "kit/applied_palette.h"
#include "workspace/appearance_commands.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/theme_mode.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using testing::read_text;

class ThemeFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Status messages are compared as literal text, so the language is fixed before anything
        // else.
        set_language_column(0);
        // Has to be written before load_app_settings below, which is how the ocean family and its
        // two overrides reach the workspace.
        data.write("app-settings.json",
                   R"({"theme_family": "ocean", "appearance": "dark",)"
                   R"( "theme_overrides": {"ocean:dark": {"accent": "#ff7eab", "bg": "#0c1622"}}})");
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        WorkspaceStart start;
        start.settings = load_app_settings();
        workspace = build_story_workspace(std::move(start), window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(workspace->view());
        window->show();
        // Delivers the pending show and layout events, so tests start with a settled window.
        QCoreApplication::processEvents();
    }
    std::string status() const { return workspace->state().notes.status_message(); }
    std::string settings_file() const { return read_text(data / "app-settings.json"); }

    // Members are destroyed in reverse order, so the window goes first, while both temp folders
    // still exist.
    testing::TempDataDir data;
    testing::TempDir files;
    std::unique_ptr<QWidget> window;
    // Not deleted by the fixture; it is built with the window as its parent and used only while
    // the window lives.
    StoryWorkspace* workspace = nullptr;
};

TEST_F(ThemeFileDialogsTest, ExportWritesTheFileAndImportInTheOtherModeLandsUnderIt) {
    export_theme_file(*workspace);
    // The dialog is found after export_theme_file has returned, so opening it must not block until
    // the user answers.
    auto* dialog = window->findChild<QFileDialog*>("theme-export-dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->selectedFiles().value(0).section('/', -1), "tovimar-theme.json");
    dialog->reject();

    const std::string path = files / "mine.json";
    theme_export_chosen(workspace, path, current_theme_export_text(workspace->state().current_settings));
    // The settings key "ocean:dark" is split into family and mode, and the overrides are listed
    // without that prefix.
    EXPECT_EQ(read_text(path),
              "{\n  \"version\": \"tovimar.theme/v1\",\n  \"family\": \"ocean\",\n"
              "  \"mode\": \"dark\",\n  \"overrides\": {\n    \"accent\": \"#ff7eab\",\n"
              "    \"bg\": \"#0c1622\"\n  }\n}");
    EXPECT_EQ(status(), "theme exported");
    // Written whole through a temp file beside it, which is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()),
                            std::filesystem::directory_iterator()),
              1);

    // Both mode and family now differ from the exported file. The import has to bring back the
    // ocean family but keep the light mode, so the overrides land under "ocean:light" although the
    // file says dark.
    workspace->update([](WorkspaceState& s) {
        set_theme_mode(s, "light");
        s.current_settings.theme_family = "pure";
    });
    theme_import_chosen(workspace, path);
    EXPECT_EQ(status(), "theme imported");
    const AppSettings& s = workspace->state().current_settings;
    EXPECT_EQ(s.theme_family, "ocean");
    EXPECT_EQ(s.theme_overrides.at("ocean:light"),
              (std::map<std::string, std::string>{{"accent", "#ff7eab"}, {"bg", "#0c1622"}}));
    EXPECT_EQ(color_to_hex(current_palette()[PaletteToken::Accent]), "#FF7EAB");
    // Loads the settings from disk again, which shows that the import was saved as well as
    // applied.
    EXPECT_EQ(load_app_settings().theme_overrides.at("ocean:light").at("bg"), "#0c1622");
}

TEST_F(ThemeFileDialogsTest, AnInvalidFileChangesNothing) {
    const std::string before = settings_file();
    // A repeated key makes the file invalid as a whole; neither of the two values is taken.
    const std::string twice = files.write("twice.json", R"({"family": "nord", "family": "pure"})");
    theme_import_chosen(workspace, twice);
    EXPECT_EQ(status(), "invalid theme file");
    EXPECT_EQ(settings_file(), before);
    EXPECT_EQ(workspace->state().current_settings.theme_family, "ocean");

    const std::string huge = files.write("huge.json", std::string(max_theme_file_bytes + 1, ' '));
    // The previous import left the same message, so without clearing it the next check would pass
    // even if nothing was reported.
    workspace->update([](WorkspaceState& s) { s.notes.set_status_message("", note_now()); });
    theme_import_chosen(workspace, huge);
    EXPECT_EQ(status(), "invalid theme file");

    // A file that cannot be read is silent.
    workspace->update([](WorkspaceState& s) { s.notes.set_status_message("", note_now()); });
    theme_import_chosen(workspace, files / "missing.json");
    EXPECT_EQ(status(), "");
    // Neither the two rejected files nor the missing one may have touched the saved settings.
    EXPECT_EQ(settings_file(), before);
}

}  // namespace
}  // namespace tovimar
