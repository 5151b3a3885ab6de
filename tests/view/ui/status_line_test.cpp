#include "view/ui/status_line.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>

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

}  // namespace
}  // namespace tovimar
