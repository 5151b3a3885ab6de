/*
 * Drives the preview panel in a real workspace window and checks its title, buttons, pages and
 * details. PanelFixture opens the right dock, and point_at moves the active pane's cursor, which
 * the panel follows. State and title are read right after an event pass, while loaded content is
 * awaited by polling for the widget or text that shows it.
 */
#include "preview/ui/preview_panel_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "ops/icon_service.h"
#include "ops/ui/system_icons.h"
#include "platform/icon_theme.h"
#include "support/preview_fixture_files.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// The window is declared after the data folder and so destroyed before it, which keeps the folder
// in place for as long as the workspace's widgets live.
struct PanelFixture {
    testing::TempDataDir data;
    QWidget window;
    StoryWorkspace* workspace = nullptr;

    PanelFixture() {
        window.resize(1400, 900);
        workspace = build_story_workspace(WorkspaceStart{}, &window);
        (new QVBoxLayout(&window))->addWidget(workspace->view());
        window.show();
        // This is a toggle, so it opens the panel only because the right dock starts closed in a
        // new workspace.
        workspace->update([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
        QCoreApplication::processEvents();
    }
    // Searched anew on each call and not stored, so a panel that was rebuilt in between is still
    // found.
    QWidget* panel() const { return window.findChild<QWidget*>("preview-panel"); }
    template <typename T>
    T* find(const char* id) const {
        // The panel must exist, as its pointer is used unchecked. A null id gives an empty name,
        // which matches the first child of type T whatever it is called.
        return panel()->findChild<T*>(id);
    }
    // The caller says whether the path is a folder; nothing here looks at the disk.
    void point_at(const std::string& path, bool is_dir = false) {
        workspace->update([&](WorkspaceState& s) {
            active_pane_entity(s)->select.cursor = PaneItemRef{path, is_dir};
        });
        QCoreApplication::processEvents();
    }
    QString title() const { return find<QLabel>("pv-title")->text(); }
};

TEST(PreviewPanelView, NothingSelectedShowsThePlaceholderAndDisablesTheActions) {
    PanelFixture f;
    ASSERT_NE(f.panel(), nullptr);
    f.point_at("");
    // The cursor first pointed at an empty path and is now removed, so the checks below apply to a
    // pane with no cursor at all.
    f.workspace->update([](WorkspaceState& s) { active_pane_entity(s)->select.cursor.reset(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(f.title(), "Preview");
    EXPECT_FALSE(f.find<QPushButton>("pv-act-open")->isEnabled());
    EXPECT_FALSE(f.find<QPushButton>("pv-act-ql")->isEnabled());
    bool placeholder = false;
    for (QLabel* label : f.panel()->findChildren<QLabel*>()) {
        placeholder = placeholder || label->text() == "select a file";
    }
    EXPECT_TRUE(placeholder);
}

TEST(PreviewPanelView, TextPagesStepAndStopAtTheLast) {
    PanelFixture f;
    f.point_at(testing::preview_fixture("lines-161.txt"));
    EXPECT_EQ(f.title(), "lines-161.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.find<QPlainTextEdit>(nullptr) != nullptr; }, 5000));
    for (int i = 0; i < 4; ++i) {
        f.workspace->update([](WorkspaceState& s) { preview_step_forward(s.preview_panel); });
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f.workspace->state().preview_panel.text_page, 3u);
    EXPECT_EQ(f.workspace->state().preview_panel.text_page_count, 3u);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both widgets are looked up on each poll, because a redraw may replace them while the
            // page loads.
            auto* text = f.panel()->findChild<QWidget*>("preview-text");
            auto* box = text ? text->findChild<QPlainTextEdit*>() : nullptr;
            return box && box->toPlainText() == "line 161";
        },
        5000));
    EXPECT_TRUE(f.find<QPushButton>("pv-act-open")->isEnabled());
}

TEST(PreviewPanelView, DetailsShowTheImageSizeAndTheResizerClamps) {
    PanelFixture f;
    f.point_at(testing::preview_fixture("full-hd.png"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLabel* label : f.panel()->findChildren<QLabel*>()) {
                if (label->text() == "1920 x 1080") return true;
            }
            return false;
        },
        5000));
    QWidget* resizer = f.find<QWidget>("details-resizer");
    ASSERT_NE(resizer, nullptr);
    const QPoint start(20, 2);
    QTest::mousePress(resizer, Qt::LeftButton, {}, start);
    // QTest::mouseMove takes no button argument, so the moves are built by hand with the left
    // button marked as held.
    QMouseEvent up(QEvent::MouseMove, QPointF(start - QPoint(0, 400)),
                   resizer->mapToGlobal(QPointF(start - QPoint(0, 400))), Qt::NoButton,
                   Qt::LeftButton, {});
    QCoreApplication::sendEvent(resizer, &up);
    // Dragging up by 400 makes the details taller, up to the limit of 560.
    EXPECT_EQ(f.workspace->state().preview_panel.details_height, 560.0f);
    // This point lies 200 below the press, and so 600 below the previous move, which takes the
    // height down to its lower limit of 64.
    QMouseEvent down(QEvent::MouseMove, QPointF(start + QPoint(0, 200)),
                     resizer->mapToGlobal(QPointF(start + QPoint(0, 200))), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(resizer, &down);
    EXPECT_EQ(f.workspace->state().preview_panel.details_height, 64.0f);
    QTest::mouseRelease(resizer, Qt::LeftButton, {}, start);
    // The drag state lasts from press to release; if it stayed set, later moves could go on
    // resizing.
    EXPECT_FALSE(f.workspace->state().preview_panel.details_drag.has_value());
}

TEST(PreviewPanelView, VideoAtSecondZeroCannotStepBack) {
    PanelFixture f;
    f.point_at(testing::preview_fixture("clip.mp4"));
    // A step back at the start must leave the position at zero, where the button for it is
    // disabled.
    f.workspace->update([](WorkspaceState& s) { preview_step_back(s.preview_panel); });
    QCoreApplication::processEvents();
    // The button comes with the loaded preview, hence the wait of up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.find<QPushButton>("preview-page-prev") != nullptr; },
                                20000));
    EXPECT_FALSE(f.find<QPushButton>("preview-page-prev")->isEnabled());
}

TEST(PreviewPanelView, AFileWithoutAPreviewShowsItsSystemThumbnail) {
    PanelFixture f;
    // The service is installed for the whole process, not for this workspace, and keeps its cache
    // inside the fixture's data folder.
    install_icon_service(std::make_shared<IconService>(
        std::make_shared<IconThemeResolver>("Adwaita"), decode_icon_file, f.data / "cache/icons"));
    testing::TempDir dir;
    // The ending .cfgx has no preview of its own, so the panel falls back to the system thumbnail
    // and names the label after the kind Other.
    const std::string file = dir.write("notes.cfgx", "key = value\n");
    f.point_at(file);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.find<QLabel>("preview-thumb-meta-Other") != nullptr; }, 20000));
    EXPECT_EQ(f.find<QLabel>("preview-thumb-meta-Other")->text(),
              "System thumbnail preview. Enter / Open views with the associated app.");
    EXPECT_NE(f.find<QWidget>("preview-image"), nullptr);
    // Taken out again before f is destroyed, as the cache folder goes with it and later tests
    // should not meet this service.
    install_icon_service(nullptr);
}

}  // namespace
}  // namespace tovimar
