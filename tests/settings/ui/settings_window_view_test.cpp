/*
 * Tests the frame around the settings pages: its size and place over the workspace, the search and
 * navigation, dragging, the ways to close it and the footer that reports saves. The tests click
 * real widgets or change the workspace state, let the window settle and then compare the two.
 * Closing has two stages, settings_closing while it fades and then settings_open false. Tests that
 * do not study the fade call both steps themselves so that the window can be opened again at once.
 */
#include "settings/ui/settings_window_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/main_window_rules.h"
#include "data/data_paths.h"
#include "commands/command_context.h"
#include "data/translation.h"
#include "settings/settings_pages.h"
#include "settings/ui/settings_nav.h"
#include "view/ui/workspace_window.h"
#include "workspace/settings_window.h"

namespace tovimar {
namespace {

class SettingsWindowTest : public testing::WorkspaceWindowTest {
protected:
    // Clears the geometry in use before opening, so that the size comes from the stored value.
    // Without a stored value the default size applies.
    void open(std::optional<FloatGeom> stored = std::nullopt, uint8_t page = 0) {
        workspace->update([&](WorkspaceState& s) {
            s.settings_geometry.reset();
            s.current_settings.settings_float = stored;
            open_settings_window(s, page, note_now());
        });
        settle();
    }
    // Opened long enough ago for the scrim to close it.
    void age_opening() {
        // One second lies well beyond the 400 ms during which the scrim ignores clicks.
        workspace->update([](WorkspaceState& s) {
            s.settings_opened_at = note_now().mono - std::chrono::seconds(1);
        });
    }
    // Opened a moment ago however slow this machine runs the test.
    void freshen_opening() {
        // An opening time in the future makes the elapsed time negative, so the click counts as
        // early even after a long pause.
        workspace->update([](WorkspaceState& s) {
            s.settings_opened_at = note_now().mono + std::chrono::seconds(10);
        });
    }
    // Keeps handling events while time passes. One long sleep would also hold up the timers that
    // the test waits for.
    void wait_ms(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    QWidget* overlay() const { return find("settings-overlay"); }
    QWidget* panel() const { return find("settings-float"); }
    // Search hides navigation rows but leaves them in the window, so visibility decides what
    // counts as shown.
    std::vector<std::string> shown_nav() const {
        std::vector<std::string> shown;
        for (auto* row : window->findChildren<SettingsNavRow*>()) {
            if (row->isVisible()) shown.push_back(row->objectName().toStdString());
        }
        return shown;
    }
    const WorkspaceState& state() const { return workspace->state(); }
};

TEST_F(SettingsWindowTest, TheTitleBarButtonOpensItCentredOverTheWindow) {
    click(find("settings"));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->isVisible());
    EXPECT_EQ(overlay()->geometry(), workspace->view()->rect());
    EXPECT_EQ(panel()->size(), QSize(880, 600));
    EXPECT_EQ(panel()->geometry().center(), overlay()->rect().center());
    for (const char* id : {"settings-titlebar", "settings-float-close", "settings-nav",
                           "settings-body", "settings-foot", "settings-reset-page",
                           "settings-done", "settings-nav-0", "settings-nav-5"}) {
        ASSERT_NE(find(id), nullptr) << id;
        EXPECT_TRUE(find(id)->isVisible()) << id;
    }
    EXPECT_EQ(find("settings-search")->width(), 220);
    EXPECT_EQ(find("settings-nav")->width(), 200);
    EXPECT_EQ(find("settings-titlebar")->height(), 40);
    EXPECT_EQ(find("settings-foot")->height(), 52);
    EXPECT_FALSE(find("settings-unknown-tab")->isVisible());
}

TEST_F(SettingsWindowTest, TheStoredSizeIsNormalisedAndClamped) {
    struct Case {
        FloatGeom stored;
        QSize drawn;
    };
    // 100x100 is replaced by the default 880x600. 5000x700 is cut to a width of 1200 and keeps its
    // height, and 900x300 is raised to a height of 320 and keeps its width.
    for (const Case& c : {Case{{0, 0, 100, 100}, {880, 600}}, Case{{0, 0, 5000, 700}, {1200, 700}},
                          Case{{0, 0, 900, 300}, {900, 320}}}) {
        open(c.stored);
        EXPECT_EQ(panel()->size(), c.drawn) << c.stored.w << "x" << c.stored.h;
        workspace->update(close_settings_window);
        workspace->update(finish_settings_close);
        settle();
    }
}

TEST_F(SettingsWindowTest, TheScrimClosesOnlyAfter400MsAndSwallowsOtherButtons) {
    open();
    int reached_panes = 0;
    // Counts presses and wheel turns that get through to the view below the overlay. Qt passes
    // such an event on to the parent when a widget does not accept it, so a count of zero means
    // the overlay kept them. Returning false lets the events continue as usual.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
                ++*count;
            return false;
        }
    } counter(&reached_panes);
    workspace->view()->installEventFilter(&counter);

    // Lies outside the centred panel, so the click lands on the scrim.
    const QPoint corner(5, 5);
    freshen_opening();
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, corner);
    settle();
    EXPECT_TRUE(state().settings_open && !state().settings_closing) << "within 400 ms";

    age_opening();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(overlay(), button, {}, corner);
    QWheelEvent wheel(QPointF(corner), overlay()->mapToGlobal(QPointF(corner)), {}, {0, 120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(overlay(), &wheel);
    // Even after the 400 ms, a left click inside the panel must not count as a click on the scrim.
    QTest::mouseClick(panel(), Qt::LeftButton, {}, QPoint(300, 300));
    settle();
    EXPECT_FALSE(state().settings_closing);
    EXPECT_EQ(reached_panes, 0);

    QTest::mouseClick(overlay(), Qt::LeftButton, {}, corner);
    settle();
    EXPECT_TRUE(state().settings_closing);
}

TEST_F(SettingsWindowTest, TheSearchFiltersTheNavigationOnlyAndRowsChoosePages) {
    open({}, 1);
    QLineEdit* search = find<QLineEdit>("settings_search_input");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    search->setFocus();
    // The spaces stay in the stored search text but are ignored when matching, so only the row of
    // page 3 remains.
    QTest::keyClicks(search, " keys ");
    settle();
    EXPECT_EQ(state().settings_search, " keys ");
    EXPECT_EQ(shown_nav(), std::vector<std::string>{"settings-nav-3"});
    click(find("settings-nav-3"));
    EXPECT_EQ(state().settings_page, 3);

    search->clear();
    QTest::keyClicks(search, "nothing matches");
    settle();
    EXPECT_TRUE(shown_nav().empty());
    // A search without a match empties the navigation, yet the chosen page and its body stay as
    // they were.
    EXPECT_EQ(state().settings_page, 3);
    EXPECT_TRUE(find("settings-body")->isVisible());
}

TEST_F(SettingsWindowTest, CloseFadesAtOnceEndsAfter150MsAndKeepsThePage) {
    // The two buttons are clicked by name, while "escape" calls the command that closes overlays.
    for (const char* how : {"settings-done", "settings-float-close", "escape"}) {
        open({}, 4);
        if (std::string(how) == "escape") {
            workspace->update(close_overlays);
            settle();
        } else {
            click(find(how));
        }
        EXPECT_TRUE(overlay()->isVisible()) << how;
        EXPECT_FALSE(panel()->isVisible()) << how << ": drawn transparent at once";
        // Twice the 150 ms of the fade, which leaves room for a slow machine.
        wait_ms(300);
        EXPECT_FALSE(overlay()->isVisible()) << how;
        EXPECT_FALSE(state().settings_open) << how;
        EXPECT_EQ(state().settings_page, 4) << how;
        // open() stored no size, so a value found in the file was written by closing.
        EXPECT_TRUE(load_app_settings().settings_float.has_value()) << how;
    }
}

TEST_F(SettingsWindowTest, TheDragOffsetOutlivesAReopeningButIsNotSaved) {
    open();
    const QPoint before = panel()->pos();
    QWidget* bar = find("settings-titlebar");
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 20));
    // Built by hand so that the event carries the held left button, which marks it as a drag. From
    // (100, 20) to (160, 50) the panel has to move by 60 and 30.
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 50), bar->mapToGlobal(QPointF(160, 50)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(160, 50));
    settle();
    EXPECT_EQ(panel()->pos(), before + QPoint(60, 30));

    workspace->update(close_settings_window);
    workspace->update(finish_settings_close);
    // open() clears both the current and the stored geometry, so the offset that survives must be
    // kept apart from them.
    open();
    EXPECT_EQ(panel()->pos(), before + QPoint(60, 30));
    const FloatGeom saved = load_app_settings().settings_float.value_or(FloatGeom{});
    EXPECT_EQ(saved.x, 0);
    EXPECT_EQ(saved.y, 0);
}

TEST_F(SettingsWindowTest, TheStartVariableChoosesThePageOrThePlaceholder) {
    struct Case {
        const char* value;
        uint8_t page;
        bool placeholder;
    };
    // "3" picks page 3 and "abc" falls back to page 0. "9" is a number without a page, so it is
    // kept and shows the placeholder.
    for (const Case& c : {Case{"3", 3, false}, Case{"abc", 0, false}, Case{"9", 9, true}}) {
        const auto page = settings_page_from_environment(c.value);
        ASSERT_TRUE(page.has_value());
        open({}, *page);
        EXPECT_EQ(state().settings_page, c.page) << c.value;
        EXPECT_EQ(find("settings-unknown-tab")->isVisible(), c.placeholder) << c.value;
        for (uint8_t i = 0; i < 6; ++i) {
            auto* row = find<SettingsNavRow>(QStringLiteral("settings-nav-%1").arg(i));
            // Only the row of the current page is bold. For page 9 no row matches, so the six rows
            // all stay normal.
            EXPECT_EQ(row->font().weight(), i == c.page ? QFont::DemiBold : QFont::Normal);
        }
    }
    EXPECT_EQ(find<QLabel>("settings-unknown-tab")->text(), "Unknown settings page");
}

TEST_F(SettingsWindowTest, ResetOnAnotherPageChangesNothing) {
    open({}, 1);
    const AppSettings before = state().current_settings;
    click(find("settings-reset-page"));
    // Compares the complete settings, so a reset that touched another page's values would show up
    // here.
    EXPECT_EQ(state().current_settings, before);
    EXPECT_EQ(state().notes.status_message(), "nothing to reset on this page");
}

TEST_F(SettingsWindowTest, AFailedSaveShowsInTheFooterUntilASaveSucceeds) {
    open();
    EXPECT_TRUE(find("settings-path")->isVisible());
    // Puts a plain file where the data folder was. No settings file can be created below it, so
    // the save started by the reset fails.
    std::filesystem::remove_all(data.data());
    std::ofstream(data.data()) << "a file where the folder belongs";
    click(find("settings-reset-page"));
    auto* error = find<QLabel>("settings-save-error");
    ASSERT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith("not saved: ")) << error->text().toStdString();
    EXPECT_FALSE(find("settings-path")->isVisible());

    // Only the obstacle is removed. The next save has to create the folder itself, and its success
    // swaps the error for the path again.
    std::filesystem::remove(data.data());
    click(find("settings-reset-page"));
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(find("settings-path")->isVisible());
    EXPECT_NE(testing::read_text(app_settings_path()).find(kami_theme_colors().background), std::string::npos);
}

// No text of the window is cut: a one-line label fits its box, a wrapping one fits its height.
TEST_F(SettingsWindowTest, EveryLabelFitsItsBoxInEveryLanguage) {
    for (uint8_t column = 0; column < kLanguageCount; ++column) {
        // Set before opening, so that the window comes up in the language under test.
        set_language_column(column);
        open();
        for (uint8_t page = 0; page < 6; ++page) {
            workspace->update([page](WorkspaceState& s) { s.settings_page = page; });
            // Texts turned into the new language lay out again one level per posted request.
            for (int i = 0; i < 10; ++i) settle();
            for (QLabel* label : panel()->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty() ||
                    label->objectName() == "settings-path") {
                    continue;
                }
                const QString text = label->text().toHtmlEscaped();
                if (label->wordWrap()) {
                    // A wrapping label may need more lines in a longer language, so the height it
                    // needs at its present width is compared with the height it has.
                    EXPECT_LE(label->heightForWidth(label->width()), label->height())
                        << column << ": " << text.toStdString();
                } else {
                    // A label without wrapping has one line, so the drawn width of its text must
                    // fit between the margins.
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                              label->contentsRect().width())
                        << column << ": " << text.toStdString();
                }
            }
            for (auto* row : panel()->findChildren<SettingsNavRow*>())
                EXPECT_LE(row->sizeHint().width(), row->width()) << column;
        }
        workspace->update(close_settings_window);
        workspace->update(finish_settings_close);
    }
    // Puts the process-wide language back for the tests that run after this one.
    set_language_column(0);
}

}  // namespace
}  // namespace tovimar
