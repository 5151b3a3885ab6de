/*
 * Drives one turn of the operation pump against a real widget and checks what reaches the desktop:
 * the clipboard content and the closing of the window. A test writes a request file into the drop
 * folder, runs the pump once with effects bound to the window, and then reads the clipboard, the
 * status message or the window's visibility. The executable path points into a temporary folder
 * while a test runs.
 */
#include "workspace/ui/pump_window.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <filesystem>
#include <fstream>

#include "app/dds_drop.h"
#include "data/data_paths.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

class PumpWindowEffects : public ::testing::Test {
protected:
    void SetUp() override { override_exe_path_for_tests(dir / "bin/tovimar"); }
    void TearDown() override { clear_exe_path_override(); }

    void pump_drop_file(const std::string& name, const std::string& content) {
        const std::string drops = ensure_dds_drop_dir();
        // The stream is a temporary, so the file is flushed and closed before the pump looks at
        // the folder.
        std::ofstream(drops + "/" + name) << content;
        run_op_pump(state, BusSources{nullptr, drops}, pump_window_for(&window), note_now());
        EXPECT_TRUE(fs::is_empty(drops)) << name;
    }

    testing::TempDir dir;
    WorkspaceState state;
    QWidget window;
};

TEST_F(PumpWindowEffects, YankDropFilePutsThePathOnTheClipboard) {
    const std::string file = dir.write("w/a b.txt", "a");
    pump_drop_file("yank-1.ping", file);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The space becomes %20 and the entry ends in CRLF, as a URI list requires, while the status
    // message keeps the plain path.
    EXPECT_EQ(data->data("text/uri-list").toStdString(),
              "file://" + (dir / "w/a%20b.txt") + "\r\n");
    EXPECT_EQ(state.notes.status_message(), "DDS: copied " + file);
}

TEST_F(PumpWindowEffects, QuitClosesTheWindowAfterTheRun) {
    window.show();
    pump_drop_file("quit.ping", "");
    EXPECT_TRUE(window.isVisible());  // not inside the workspace update
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tovimar
