/*
 * Checks the mascot, its speech bubble and its pointer handling in a workspace window. SetUp
 * switches the companion on and waits until it sits on its home slot, which gives the tests a
 * known position to measure from. They then change the workspace state or send pointer events, and
 * compare the visible widgets with the companion state. Flights and looks take time, so those
 * results are awaited with a limit rather than read at once.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEnterEvent>
#include <QTest>

#include "kit/pill_label.h"
#include "view/model/companion_input.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_motion.h"
#include "view/ui/mascot_bubble.h"
#include "workspace/companion_commands.h"
#include "workspace/ui/story_workspace.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class MascotViews : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        WorkspaceWindowTest::SetUp();
        workspace->update([](WorkspaceState& s) {
            s.current_settings.pim_companion = true;
            s.current_settings.pim_relay = true;
            s.current_settings.pim_countdown = true;
            s.companion.shown = true;
        });
        // A fatal failure here keeps the test body from running, so tests can count on a mascot
        // that has reached its home.
        ASSERT_TRUE(QTest::qWaitFor([&] { return at_home(); }, 5000));
    }
    // Applies a state change and lets the window catch up, so widgets can be read right after it.
    void change(const std::function<void(WorkspaceState&)>& fn) {
        workspace->update(fn);
        settle();
    }
    // Null for a widget that is missing as well as for one that is hidden, so tests need not tell
    // the two apart.
    QWidget* shown(const QString& name) const {
        QWidget* w = find(name);
        return w && w->isVisible() ? w : nullptr;
    }
    const CompanionState& companion() const { return workspace->state().companion; }
    // True when the feet stand on the middle of the slot's last pixel row. The feet are worked
    // back from the box, whose corner is rounded down, hence the 1 px tolerance. Feet at (100.5,
    // 200) put the box at (77, 171), which gives back 77 + 23 = 100 and 171 + 28 = 199; a slot at
    // y 180 that is 20 high ends on row 199 too.
    bool at_home() const {
        QWidget* box = shown("pimbox");
        QWidget* slot = shown("pim-home-slot");
        if (!box || !slot) return false;
        const QPoint slot_at = slot->mapTo(workspace->view(), QPoint(0, 0));
        const int feet_x = box->x() + 23;
        return std::abs(feet_x - (slot_at.x() + slot->width() / 2)) <= 1 &&
               std::abs(box->y() + 28 - (slot_at.y() + slot->height() - 1)) <= 1;
    }
    static NoteNow now() { return note_now(); }
};

TEST_F(MascotViews, TheSpriteSitsOnTheHomeSlotWithItsHitAreaAroundIt) {
    QWidget* box = shown("pimbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), QSize(46, 29));
    const CompanionPoint feet = *companion().position;
    EXPECT_EQ(box->x(), static_cast<int>(std::floor(feet.x - 23)));
    EXPECT_EQ(box->y(), static_cast<int>(std::floor(feet.y - 28.333f)));
    QWidget* hit = shown("pim-hit");
    ASSERT_NE(hit, nullptr);
    // The hit area is narrower than the 46 x 29 box by 5 px on each side, but reaches 4 px above
    // it and 2 px below: -4 + 35 = 31 against 29.
    EXPECT_EQ(hit->geometry(), QRect(box->x() + 5, box->y() - 4, 36, 35));
    // Perched and idle: no frame timer runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !companion_animating(companion()); }, 3000));
}

TEST_F(MascotViews, ARelayedWarningShowsIconTextDetailUndoCloseAndBar) {
    change([](WorkspaceState& s) {
        s.notes.record_finished_op("Moved 2 items", "1 skipped", true, false, now());
    });
    // With the relay on, a finished operation must not also appear as a toast.
    EXPECT_TRUE(workspace->state().notes.toasts().empty()) << "the mascot speaks instead";
    auto* bubble = static_cast<MascotBubble*>(shown("pim-bub"));
    ASSERT_NE(bubble, nullptr);
    for (const char* id : {"pim-bub-icon", "pim-bub-text", "pim-bub-detail", "pimb-undo", "pimb-x"})
        EXPECT_NE(shown(id), nullptr) << id;
    EXPECT_EQ(shown("pimb-restart"), nullptr);
    EXPECT_EQ(shown("pim-bub-badge"), nullptr);
    // The bubble has only just opened, so nearly all of its time must be left.
    EXPECT_GT(bubble->countdown_fraction(), 0.9f);
    EXPECT_GE(bubble->box().width(), 180);
    EXPECT_LE(bubble->box().width(), 300);
    // Above the mascot (home is at the bottom), 8 px clear of its box.
    EXPECT_FALSE(bubble->placement().below);
    // With the feet at y 200 the box starts at floor(200 - 28.333) = 171 and the bubble ends at
    // 200 - 37 = 163, which leaves the 8 px.
    EXPECT_EQ(bubble->box().bottom() + 1, static_cast<int>(companion().position->y - 37));

    // Enter and leave are sent straight to the bubble, so the test does not depend on where the
    // real pointer is. sendEvent returns after delivery, so the pause can be checked at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(bubble, &enter);
    EXPECT_TRUE(companion().bubble->paused_since) << "hovering stops the clock";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bubble, &leave);
    EXPECT_FALSE(companion().bubble->paused_since);

    click(shown("pimb-x"));
    EXPECT_FALSE(companion().bubble);
    EXPECT_EQ(shown("pim-bub"), nullptr);
}

TEST_F(MascotViews, AShortLineShowsItsTextOnly) {
    change([](WorkspaceState& s) { companion_say_short(s.companion, "Hoo… easy.", now().mono); });
    ASSERT_NE(shown("pim-bub"), nullptr);
    EXPECT_NE(shown("pim-bub-text"), nullptr);
    for (const char* id : {"pim-bub-icon", "pim-bub-detail", "pimb-undo", "pimb-x", "pim-bub-badge"})
        EXPECT_EQ(shown(id), nullptr) << id;
    // A short line has no countdown to draw, so the fraction stays at 0.
    EXPECT_EQ(static_cast<MascotBubble*>(shown("pim-bub"))->countdown_fraction(), 0);
}

TEST_F(MascotViews, TheBadgeCountsQueuedAndDroppedMessages) {
    change([](WorkspaceState& s) {
        // With this off, the bubble can be read right after the change, without waiting for a
        // landing.
        s.companion.fly_to_target = false;
        for (int i = 0; i < 4; ++i) s.notes.push_toast(ToastKind::Warn, "w", "", now());
    });
    auto* badge = static_cast<PillLabel*>(shown("pim-bub-badge"));
    ASSERT_NE(badge, nullptr);
    // One of the four is being spoken and three are behind it. Equal texts are not merged: each
    // "w" counts.
    EXPECT_EQ(badge->text(), "+3");
    change([](WorkspaceState& s) { s.notes.push_toast(ToastKind::Warn, "w", "", now()); });
    // The fifth message raises the count to four and changes the wording of the badge as well.
    EXPECT_EQ(static_cast<PillLabel*>(shown("pim-bub-badge"))->text(), "+4 in Activity");
}

TEST_F(MascotViews, TheUpdateNoticeOffersRestartNow) {
    change([](WorkspaceState& s) { s.notes.push_update_notice("Update v9 available", "", "", now()); });
    // It flies to the title bar first and speaks on landing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("pimb-restart") != nullptr; }, 3000));
    EXPECT_EQ(companion().perch.kind, PerchKind::Title);
    EXPECT_EQ(shown("pimb-undo"), nullptr);
}

TEST_F(MascotViews, AClickOnTheBirdPlaysAGesture) {
    // The click goes to the hit area, not to the sprite's box. Which gesture follows is left open;
    // it only has to be set and remembered.
    click(shown("pim-hit"));
    EXPECT_EQ(companion().click_streak, 1u);
    ASSERT_TRUE(companion().gesture);
    EXPECT_FALSE(companion().last_click_gesture.empty());
}

TEST_F(MascotViews, ThePointerNearTheHeadTurnsThePupils) {
    const CompanionPoint feet = *companion().position;
    // The head is taken as 18 px above the feet. The position is relative to the view, while mouse
    // moves on the window handle need window coordinates, hence the mapping.
    const QPoint head = workspace->view()->mapTo(window.get(), QPoint(static_cast<int>(feet.x),
                                                                      static_cast<int>(feet.y - 18)));
    QTest::mouseMove(window->windowHandle(), head + QPoint(-60, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion().look.has_value(); }, 2000));
    // A pointer 60 px to the left gives a look with negative x. At 300 px it is out of reach and
    // the look is cleared, not merely turned further.
    EXPECT_LT(companion().look->x, -9);
    QTest::mouseMove(window->windowHandle(), head + QPoint(-300, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !companion().look.has_value(); }, 2000));
}

TEST_F(MascotViews, SwitchedOffItFliesOutAndTheTaskEnds) {
    change([](WorkspaceState& s) { companion_turn_off(s, 1440, now()); });
    // Leaving is animated: the box disappears first and the running task may end later, so each
    // has its own wait before the phase is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("pimbox") == nullptr; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !companion().task_running; }, 3000));
    EXPECT_EQ(companion().phase, CompanionPhase::Hidden);
}

}  // namespace
}  // namespace tovimar
