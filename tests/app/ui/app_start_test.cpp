/*
 * Starts the application inside the test process, partly with init_app or fully with
 * open_main_window, and inspects log, locale, themes, font, window and keyboard handling.
 * Settings, environment and theme overrides have to be in place before that call, because the
 * start reads them. The caller owns the runtime and window it gets back, and the window must go
 * before the runtime. Log, theme override and default locale are shared by the whole process, so
 * they are put back for the next test.
 */
#include "app/ui/app_start.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "app/main_window_rules.h"
#include "data/app_log.h"
#include "kit/kit_theme.h"
#include "settings/ui/theme_apply.h"
#include "support/temp_data_dir.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using testing::read_text;

class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_log_for_tests();
        hooks.start_memory_sampler = [] {};
        hooks.start_bus = [] { return nullptr; };
        hooks.record_install = [] {};
    }
    void TearDown() override {
        // Cleared for each test, including those that set no override, so a broken theme set
        // cannot leak into the next start.
        override_builtin_theme_set_for_tests(std::nullopt);
        reset_app_log_for_tests();
    }

    std::string log_text() const { return read_text(app_log_path().value_or("")); }

    testing::TempDataDir data;
    AppStartHooks hooks;
};

TEST_F(AppStartTest, InitAppWritesTheBootLineFirst) {
    std::unique_ptr<AppRuntime> runtime(init_app(*qApp, hooks));
    const std::string text = log_text();
    ASSERT_FALSE(text.empty());
    // If the log has no line break, find gives npos and substr takes the whole text, so the check
    // still works.
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find("[boot] log start pid="), std::string::npos) << first;
    EXPECT_EQ(QLocale().language(), QLocale::English);
}

TEST_F(AppStartTest, ChineseSettingsSetTheKitLocale) {
    data.write("app-settings.json", R"({"language": "zh-TW"})");
    std::unique_ptr<AppRuntime> runtime(init_app(*qApp, hooks));
    // The settings spell the language with a hyphen, while QLocale names it with an underscore.
    EXPECT_EQ(QLocale().name(), "zh_TW");
    QLocale::setDefault(QLocale("en"));
}

TEST_F(AppStartTest, WindowSizeMinimumAndTitle) {
    for (const bool chooser : {false, true}) {
        // A chooser folder without a chooser file is enough to get the chooser title.
        const ChooserArgs args{std::nullopt,
                               chooser ? std::optional<std::string>("/tmp") : std::nullopt};
        MainWindow main = open_main_window(*qApp, args, hooks);
        // Locals are destroyed in reverse order, so declaring the runtime first makes the window
        // go first.
        std::unique_ptr<AppRuntime> runtime(main.runtime);
        std::unique_ptr<QWidget> window(main.window);
        EXPECT_EQ(window->minimumSize(), QSize(720, 480));
        EXPECT_EQ(window->windowTitle(), chooser ? "Tovimar [Chooser]" : "Tovimar");
        EXPECT_EQ(window->property("keyContext").toString(), "Workspace");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const WindowExtent size =
            main_window_start_size(WindowExtent{double(screen.width()), double(screen.height())});
        // A screen too small for the start size leaves the window at its minimum.
        const QSize start(int(std::lround(size.width)), int(std::lround(size.height)));
        // expandedTo takes the larger value for each side on its own: a start size of 600 x 500
        // would give 720 x 500.
        EXPECT_EQ(window->size(), start.expandedTo(QSize(720, 480)));
        const QPoint offset = window->geometry().center() - screen.center();
        // Centres are whole pixels, so halving odd sizes shifts them slightly; the horizontal and
        // vertical offsets together may reach 4.
        EXPECT_LE(offset.manhattanLength(), 4);
        ASSERT_NE(main.workspace, nullptr);
        EXPECT_EQ(main.workspace->view()->objectName(), "story-workspace");
        EXPECT_FALSE(main.workspace->state().settings_open);
    }
}

TEST_F(AppStartTest, OpenSettingsPageFromTheEnvironment) {
    qputenv("PIM_OPEN_SETTINGS", "3");
    MainWindow main = open_main_window(*qApp, {}, hooks);
    // Removed as soon as the window is open, so the page number has to be read during the start
    // and later tests do not see it.
    qunsetenv("PIM_OPEN_SETTINGS");
    std::unique_ptr<AppRuntime> runtime(main.runtime);
    std::unique_ptr<QWidget> window(main.window);
    EXPECT_TRUE(main.workspace->state().settings_open);
    EXPECT_EQ(main.workspace->state().settings_page, 3);
}

TEST_F(AppStartTest, ThemeFileDroppedIntoTheFolderIsRegistered) {
    const std::string themes = data.exe_dir() + "/themes";
    // The folder has to exist before init_app, so that the start finds it and can notice what is
    // added later.
    std::filesystem::create_directory(themes);
    std::unique_ptr<AppRuntime> runtime(init_app(*qApp, hooks));
    EXPECT_EQ(kit_theme_registry().find("Dropped"), nullptr);
    testing::TempDir staging;
    const std::string file = staging.write(
        "dropped.json", R"({"name": "D", "themes": [{"name": "Dropped", "mode": "light"}]})");
    // The theme is written elsewhere and moved in with a single rename, so no half-written JSON
    // can be picked up. A rename works only within one file system, which holds as both folders
    // are temporary ones.
    std::filesystem::rename(file, themes + "/dropped.json");
    EXPECT_TRUE(
        QTest::qWaitFor([] { return kit_theme_registry().find("Dropped") != nullptr; }, 10000));
    EXPECT_NE(kit_theme_registry().find("Kami"), nullptr);
}

TEST_F(AppStartTest, BrokenBuiltInThemeSetIsReportedAndTheStartGoesOn) {
    override_builtin_theme_set_for_tests("{broken");
    ::testing::internal::CaptureStderr();
    MainWindow main = open_main_window(*qApp, {}, hooks);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::unique_ptr<AppRuntime> runtime(main.runtime);
    std::unique_ptr<QWidget> window(main.window);
    // rfind with position 0 can match only at the very beginning, so this is a test for the start
    // of the text.
    EXPECT_EQ(err.rfind("Kami embed load failed: ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppStartTest, ClosingTheWindowLogsAndQuits) {
    MainWindow main = open_main_window(*qApp, {}, hooks);
    std::unique_ptr<AppRuntime> runtime(main.runtime);
    // The window deletes itself after closing. A unique_ptr would delete it a second time, while a
    // QPointer just turns null.
    QPointer<QWidget> window(main.window);
    // The timer fires once exec runs the loop. Closing the window before exec would lose the quit,
    // and exec would not return.
    QTimer::singleShot(0, window, [window] { window->close(); });
    EXPECT_EQ(qApp->exec(), 0);
    const std::string text = log_text();
    const size_t closed = text.find("[window] closed id=");
    const size_t quit = text.find("[app] quit");
    ASSERT_NE(closed, std::string::npos) << text;
    ASSERT_NE(quit, std::string::npos) << text;
    EXPECT_LT(closed, quit);
    // The loop has ended by now, so the pending deletion has to be delivered by hand before the
    // pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(AppStartTest, TabsThenSpaceEnterEscapeNeverReachAButton) {
    MainWindow main = open_main_window(*qApp, {}, hooks);
    std::unique_ptr<AppRuntime> runtime(main.runtime);
    QPointer<QWidget> window(main.window);
    // The overlays shown on request come after the first frame; their buttons count too.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->findChild<QWidget*>("settings-search") != nullptr; }));
    QApplication::setActiveWindow(window);
    // The walk starts from the workspace view; focus is not reset later, so each round goes on
    // from where the previous one stopped.
    main.workspace->view()->setFocus();
    int presses = 0;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QObject::connect(button, &QAbstractButton::pressed, [&presses] { ++presses; });
    }
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus is looked up for every key because the key before may have moved it; without a
        // focus the window gets the key.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.data(), k, modifiers);
        QCoreApplication::processEvents();
    };
    for (int tabs = 0; tabs <= 20; ++tabs) {
        SCOPED_TRACE(tabs);
        for (int i = 0; i < tabs; ++i) {
            // Every third step goes backwards: five steps are Tab, Tab, Shift+Tab, Tab, Tab. This
            // reaches widgets from both directions.
            key(Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        const QWidget* focus = QApplication::focusWidget();
        // With no focus the cast gives null and the check passes. The message reads the name only
        // on failure, when focus is set.
        EXPECT_FALSE(qobject_cast<const QAbstractButton*>(focus))
            << focus->objectName().toStdString();
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}) key(k);
        // Escape could have closed and deleted the window, and the next line reads through the
        // pointer.
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(presses, 0);
    }
    // The QPointer does not own the window, so it is deleted here, while the runtime still exists.
    delete window.data();
}

TEST_F(AppStartTest, StoredGeistMonoResolvesToTheBundledFont) {
    data.write("app-settings.json",
               R"({"font_custom": "Geist Mono", "font_custom_enabled": true,
                   "font_western_enabled": false, "ui_font_size": 30})");
    std::unique_ptr<AppRuntime> runtime(init_app(*qApp, hooks));
    // QFontInfo tells which font was really matched, where QFont would merely repeat the family
    // asked for. The stored name leads to Fira Code, and the stored size of 30 arrives as 22
    // pixels.
    const QFontInfo info(QApplication::font());
    EXPECT_EQ(info.family(), "Fira Code");
    EXPECT_EQ(info.pixelSize(), 22);
}

}  // namespace
}  // namespace tovimar
