// Widget tests need one QApplication for the whole run, on Qt's offscreen platform unless the
// caller chose another. The theme is process-wide: each test starts from the one the run began
// with, so a test that applies another leaves nothing behind for the tests after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "kit/applied_palette.h"
#include "kit/kit_theme.h"

namespace {

class ThemeReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        tovimar::forget_applied_theme_for_tests();
        tovimar::kit_theme() = kit_;
        qApp->setStyleSheet(style_sheet_);
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }

private:
    tovimar::KitTheme kit_ = tovimar::kit_theme();
    QString style_sheet_ = qApp->styleSheet();
    QPalette palette_ = QApplication::palette();
    QFont font_ = QApplication::font();
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ThemeReset);
    return RUN_ALL_TESTS();
}
