#include "view/ui/status_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "support/temp_data_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

TEST(StatusLineView, MessageCentredAndCutToItsWidth) {
    QWidget window;
    window.resize(1000, 100);
    auto* line = new StatusLine(&window);
    line->setGeometry(0, 72, 1000, StatusLine::kHeight);
    window.show();

    auto* message = line->findChild<QLabel*>("status-message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(line->objectName(), "status-bar");
    EXPECT_EQ(line->height(), 28);

    line->set_message("moved 1 items to recycle bin (Ctrl+Z to undo)");
    EXPECT_EQ(message->text(), "moved 1 items to recycle bin (Ctrl+Z to undo)");
    EXPECT_NEAR(QFontInfo(message->font()).pixelSize(), 11.5, 0.6);

    const std::string long_text(400, 'w');
    line->set_message(long_text);
    EXPECT_EQ(line->message().toStdString(), long_text);
    EXPECT_TRUE(message->text().endsWith(QChar(0x2026)));
    EXPECT_LE(message->width(), StatusLine::kMessageMaxWidth);
    const QRect box = message->geometry();
    EXPECT_NEAR(box.center().x(), line->width() / 2, 2);
}

TEST(StatusLineView, ShowsTheWorkspacesMessageAndAgesItsToasts) {
    testing::TempDataDir data;
    QWidget window;
    window.resize(1200, 800);
    StoryWorkspace* workspace = build_story_workspace(WorkspaceStart{}, &window);
    (new QVBoxLayout(&window))->addWidget(workspace->view());
    window.show();
    QCoreApplication::processEvents();
    auto* slot = window.findChild<QWidget*>("status-line-slot");
    ASSERT_NE(slot, nullptr);
    auto* message = slot->findChild<QLabel*>("status-message");
    ASSERT_NE(message, nullptr);

    workspace->update([](WorkspaceState& s) {
        s.notes.set_status_message("copied", note_now());
        s.notes.push_toast(ToastKind::Info, "info", "",
                           NoteNow{note_now().mono - std::chrono::seconds(5), 0});
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(message->text(), "copied");
    EXPECT_TRUE(workspace->state().toast_timer_running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace->state().toast_timer_running; }, 2000));
    EXPECT_TRUE(workspace->state().notes.toasts().empty());
}

}  // namespace
}  // namespace tovimar
