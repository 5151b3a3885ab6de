/*
 * Sends real Qt key events through an application-wide filter and checks which actions run, what
 * the inputs receive and what the log records. The fixture gives every action with a listener a
 * handler that only notes its name in ran, so no command is carried out. Each test installs a key
 * map first, then focuses a widget, since focus and the context properties decide what a key
 * means. ran is never cleared, so a test's expected list covers all its keys from the start.
 */
#include "commands/ui/key_event_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "commands/installed_keys.h"
#include "data/app_log.h"
#include "data/data_paths.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::read_text;

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Moves on by one character after each match, so overlapping matches count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class KeyEventFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is closed and opened anew for each test, so it holds only that test's keys.
        reset_app_log_for_tests();
        open_app_log();
        for (size_t i = 0; i < action_count; ++i) {
            const auto action = static_cast<Action>(i);
            // The dispatcher refuses handlers for these actions, which would fail the ASSERT
            // below.
            if (!has_listener(action)) continue;
            ASSERT_TRUE(dispatcher.set_handler(
                action, [this, action] { ran.emplace_back(action_name(action)); }));
        }
        window.setProperty(key_context_property, "Workspace");
        pane->setProperty(key_context_property, "Pane");
        pane->setFocusPolicy(Qt::StrongFocus);
        // The only difference between the two inputs; both report the same Input context.
        password->setEchoMode(QLineEdit::Password);
        auto* layout = new QVBoxLayout(&window);
        // Adding a widget to the layout makes the window its parent, and the window then deletes
        // it. The plain pointers below therefore need no delete.
        layout->addWidget(pane);
        layout->addWidget(input);
        layout->addWidget(password);
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, so going on earlier would
        // make focus() fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override {
        // Destroying the filter takes it off the application before the log is reset and the
        // dispatcher it uses goes away.
        filter.reset();
        reset_app_log_for_tests();
    }

    void install(KeyMap map) {
        install_keys({std::move(map), {}});
        filter = std::make_unique<KeyEventFilter>(dispatcher);
        // Set on the application, not the window, so it sees the keys of every window.
        qApp->installEventFilter(filter.get());
    }

    void focus(QWidget* widget) {
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    std::string log_text() const { return read_text(*app_log_path()); }

    // Declared first and so destroyed last: the folder outlives everything that may use it.
    testing::TempDataDir data;
    ActionDispatcher dispatcher;
    std::vector<std::string> ran;
    QWidget window;
    QWidget* pane = new QWidget;
    QLineEdit* input = new QLineEdit;
    QLineEdit* password = new QLineEdit;
    std::unique_ptr<KeyEventFilter> filter;
};

TEST_F(KeyEventFilterTest, LettersTypeIntoInputsAndDispatchElsewhere) {
    install(load_key_map());
    focus(input);
    QTest::keyClicks(input, "jkl");
    EXPECT_EQ(input->text(), "jkl");
    EXPECT_TRUE(ran.empty());
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(input->text(), "jk");
    // Runs FocusFind even from the input and is the first entry in the expected list; the undo
    // after it runs no action.
    QTest::keyClick(input, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(input->text(), "jkl");  // the input's own undo, not the workspace's

    focus(pane);
    QTest::keyClick(pane, Qt::Key_J);
    QTest::keyClick(pane, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Backspace);
    QTest::keyClick(pane, Qt::Key_Semicolon, Qt::ShiftModifier);
    // Sent without Shift, yet it must run the same action as Shift with the semicolon key.
    QTest::keyClick(pane, ':');
    QTest::keyClick(pane, Qt::Key_D, Qt::ShiftModifier);
    QTest::keyClick(pane, '{');
    QTest::keyClick(pane, '?');
    const std::vector<std::string> expected = {
        "story::FocusFind",      "story::ArrowNextFile",      "story::FocusFind",
        "story::NavBack",        "story::WiredRunShellBlock", "story::WiredRunShellBlock",
        "story::WhichKeyShiftD", "story::TabSwapPrev",        "story::FocusFindNeedle"};
    EXPECT_EQ(ran, expected);
}

TEST_F(KeyEventFilterTest, AppLogHoldsBothLinesPerKeyInTheDocumentedFormat) {
    install(load_key_map());
    focus(pane);
    // Three kinds of key: a bound one without a character, a bound letter and an unbound chord.
    QTest::keyClick(pane, Qt::Key_F2);
    QTest::keyClick(pane, Qt::Key_A);
    QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier);
    const std::string log = log_text();
    EXPECT_EQ(app_log_path()->rfind(data.data() + "/logs/monitor-", 0), 0u);
    const char* lines[] = {
        "[key] key=f2 char=None ctrl=false shift=false alt=false ctx=[Workspace, Pane]\r\n",
        "[key.action] action=story::RenameFile ctx=[Workspace, Pane]\r\n",
        "[key] key=a char=Some(\"a\") ctrl=false shift=false alt=false ctx=[Workspace, Pane]\r\n",
        "[key.action] action=story::WiredSelectAll ctx=[Workspace, Pane]\r\n",
        "[key] key=q char=None ctrl=true shift=false alt=false ctx=[Workspace, Pane]\r\n",
        "[key.action] action=<none> ctx=[Workspace, Pane]\r\n",
    };
    size_t at = 0;
    for (const char* line : lines) {
        // Each search starts at the last match, so the lines must appear in this order.
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    // The space after the bracket keeps "[key.action]" lines out of the count.
    EXPECT_EQ(occurrences(log, "[key] "), 3u);
}

TEST_F(KeyEventFilterTest, PasswordCharactersNeverReachTheLog) {
    install(load_key_map());
    focus(password);
    QTest::keyClicks(password, "Zq7W");
    EXPECT_EQ(password->text(), "Zq7W");
    EXPECT_TRUE(ran.empty());
    const std::string log = log_text();
    // One masked line per typed character. The modifiers and the context stay readable; the key
    // and its character do not.
    EXPECT_EQ(occurrences(log,
                          "[key] key=<masked> char=<masked> ctrl=false shift=false "
                          "alt=false ctx=[Workspace, Input]"),
              4u)
        << log;
    EXPECT_EQ(log.find("Some("), std::string::npos) << log;
    // Looks for the characters both as key names, which are lower case, and as quoted text.
    for (const char* leak : {"key=z", "key=q", "key=7", "key=w", "\"Z\"", "\"q\""}) {
        EXPECT_EQ(log.find(leak), std::string::npos) << leak;
    }
}

TEST_F(KeyEventFilterTest, ImportedKeymapRebindsAtTheNextStart) {
    // Written before load_key_map runs, since the file is picked up there.
    data.write("yazi/keymap.toml",
               "[mgr]\nprepend_keymap = [\n  { on = \"<C-g>\", run = \"search\" },\n]\n");
    install(load_key_map());
    focus(pane);
    QTest::keyClick(pane, Qt::Key_G, Qt::ControlModifier);
    focus(input);
    QTest::keyClick(input, Qt::Key_G, Qt::ControlModifier);
    // The same chord gives two actions: the import rebinds it in the pane, while the input keeps
    // its own binding.
    EXPECT_EQ(ran, (std::vector<std::string>{"story::WiredSearch", "story::WiredFind"}));
}

TEST_F(KeyEventFilterTest, WindowsOutsideTheKeyMapKeepTheirKeys) {
    install(load_key_map());
    // Carries no context property, so no binding can apply; the log shows this as an empty ctx.
    QWidget other;
    auto* list = new QLineEdit(&other);
    list->setReadOnly(true);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    focus(list);
    QTest::keyClick(list, Qt::Key_D);
    EXPECT_TRUE(ran.empty());
    EXPECT_NE(log_text().find("[key.action] action=<none> ctx=[]\r\n"), std::string::npos);
}

TEST(KeyEventTranslation, KeysBecomeKeystrokes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        // Shifted symbols are written as Shift plus the key that carries them, so a colon becomes
        // "shift-;" whether or not the event reports Shift. Letters take their case from the Shift
        // modifier, not from the text.
        const char* keystroke;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "A", "a"},  // Caps Lock types "A" but binds "a"
        {Qt::Key_D, Qt::ShiftModifier, "D", "shift-d"},
        {Qt::Key_Colon, Qt::ShiftModifier, ":", "shift-;"},
        {Qt::Key_Colon, Qt::NoModifier, ":", "shift-;"},
        {Qt::Key_BraceLeft, Qt::ShiftModifier, "{", "shift-["},
        {Qt::Key_Underscore, Qt::ShiftModifier, "_", "shift--"},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "",
         "ctrl-shift-alt-c"},
        {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, "", "ctrl-shift-pagedown"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", "shift-tab"},
        {Qt::Key_Return, Qt::NoModifier, "\r", "enter"},
        {Qt::Key_F12, Qt::NoModifier, "", "f12"},
        {Qt::Key_Space, Qt::NoModifier, " ", "space"},
        {Qt::Key_1, Qt::AltModifier, "1", "alt-1"},
        {Qt::Key_Semicolon, Qt::ControlModifier, "", "ctrl-;"},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, c.text);
        const std::optional<Keystroke> stroke = keystroke_from_event(event);
        ASSERT_TRUE(stroke) << c.keystroke;
        EXPECT_EQ(keystroke_text(*stroke), c.keystroke);
    }
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // A modifier pressed alone is not a keystroke.
    EXPECT_EQ(keystroke_from_event(shift), std::nullopt);
}

}  // namespace
}  // namespace tovimar
