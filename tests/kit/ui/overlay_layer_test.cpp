/*
 * Checks that an overlay layer covers its window, keeps mouse input from it, places its panel and
 * redraws no more than needed. Events are sent to the layer or panel, and counters in the window
 * beneath show whether they got through. The painting test collects the regions of the layer's
 * paint events and compares them with the panel's place plus its shadow margin.
 */
#include "kit/overlay_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>

#include "kit/key_chip.h"

namespace tovimar {
namespace {

// Counts every press and wheel turn that reaches the window beneath the overlay.
class Underneath : public QWidget {
public:
    int presses = 0;
    int wheels = 0;

protected:
    // Qt hands a mouse or wheel event that a child ignores on to its parent, so an event the
    // overlay fails to accept would be counted here.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void wheelEvent(QWheelEvent*) override { ++wheels; }
};

// An 800 by 600 window with a centred overlay on it. The connected lambda holds `this`, so the
// fixture must stay where it was built.
struct OverlayFixture {
    Underneath window;
    OverlayLayer* layer = nullptr;
    OverlayPanel* panel = nullptr;
    int closes = 0;

    OverlayFixture() {
        window.resize(800, 600);
        layer = new OverlayLayer("trash-overlay", OverlayLayer::Placement::centred, &window);
        panel = new OverlayPanel("trash-panel", 10);
        panel->setMinimumSize(300, 200);
        layer->set_panel(panel);
        QObject::connect(layer, &OverlayLayer::pressed_outside, [this] { ++closes; });
        window.show();
    }
};

void wheel_at(QWidget* widget, QPoint pos) {
    // An angle of 120 is one notch of an ordinary wheel.
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

TEST(OverlayLayer, ScrimLetsNoPressOrWheelThrough) {
    OverlayFixture f;
    EXPECT_EQ(f.layer->geometry(), f.window.rect());
    // Both are tried, since the panel has to stop events just as the bare layer does.
    for (QWidget* target : {static_cast<QWidget*>(f.layer), static_cast<QWidget*>(f.panel)}) {
        const QPoint pos(5, 5);
        QTest::mouseClick(target, Qt::RightButton, {}, pos);
        QTest::mouseClick(target, Qt::MiddleButton, {}, pos);
        wheel_at(target, pos);
    }
    EXPECT_EQ(f.window.presses, 0);
    EXPECT_EQ(f.window.wheels, 0);
    // Right and middle clicks don't ask to close, not even those on the layer outside the panel.
    EXPECT_EQ(f.closes, 0);
}

TEST(OverlayLayer, LeftPressClosesOnlyOutsideThePanel) {
    OverlayFixture f;
    EXPECT_EQ(f.panel->geometry().center(), f.layer->rect().center());
    // The outermost corner belongs to the panel's rectangle and counts as inside.
    QTest::mousePress(f.panel, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mousePress(f.panel, Qt::LeftButton, {}, f.panel->rect().center());
    EXPECT_EQ(f.closes, 0);
    QTest::mousePress(f.layer, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f.closes, 1);
    EXPECT_EQ(f.window.presses, 0);
}

TEST(OverlayLayer, OffsetMovesThePanelAndPopupsSitAtTheTop) {
    OverlayFixture f;
    const QPoint centred = f.panel->pos();
    f.layer->set_offset(QPointF(30, -20));
    EXPECT_EQ(f.panel->pos(), centred + QPoint(30, -20));
    auto* popup = new OverlayLayer("palette-overlay", OverlayLayer::Placement::top, &f.window);
    auto* card = new OverlayPanel("palette-panel", 8);
    card->setMinimumSize(200, 100);
    popup->set_panel(card);
    // The place is read straight after `set_panel`, with no event processing in between.
    EXPECT_EQ(card->y(), 72);
    auto* low = new OverlayLayer("whichkey-layer", OverlayLayer::Placement::bottom, &f.window);
    auto* low_card = new OverlayPanel("whichkey-panel", 12);
    low_card->setMinimumSize(200, 100);
    low->set_panel(low_card);
    // `bottom()` is the last row inside, so 1 is added to get the edge: in a 600 px high layer the
    // card ends at 560.
    EXPECT_EQ(low_card->geometry().bottom() + 1, low->height() - 40);
    EXPECT_EQ(low_card->geometry().center().x(), low->rect().center().x());
}

// Collects the parts of a widget that are painted.
class PaintedParts : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The regions are joined because one change may arrive as several paint events. They are
        // in the layer's coordinates, like the panel's geometry.
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST(OverlayLayer, OnlyTheShadowsOldAndNewPlacesAreDrawnAgain) {
    OverlayFixture f;
    PaintedParts parts;
    f.layer->installEventFilter(&parts);
    // Lets the first full paint pass, so that it isn't taken for a result of the moves below.
    QTest::qWait(20);
    const auto shadow_of = [](QRect panel) {
        const int m = kOverlayShadowMargin;
        return panel.adjusted(-m, -m, m, m);
    };
    const QRect before = f.panel->geometry();
    for (const QPointF offset : {QPointF(30, -20), QPointF(30, -20)}) {
        // Cleared on each round, so what remains after the loop comes from the second, identical
        // offset alone.
        parts.painted = QRegion();
        f.layer->set_offset(offset);
        QTest::qWait(20);
    }
    EXPECT_TRUE(parts.painted.isEmpty()) << "placed where it was: nothing is drawn";
    parts.painted = QRegion();
    f.layer->set_offset(QPointF(0, 0));
    f.panel->setMinimumSize(300, 260);
    // The same offset again, but the panel now has to be at least 260 px high, so it must be
    // placed anew and not skipped as unchanged.
    f.layer->set_offset(QPointF(0, 0));
    QTest::qWait(20);
    const QRect after = f.panel->geometry();
    ASSERT_NE(after, before);
    // Subtracting what was painted must leave nothing. A somewhat larger area may be redrawn; only
    // a missing part fails.
    EXPECT_TRUE((QRegion(shadow_of(before)) - parts.painted).isEmpty());
    EXPECT_TRUE((QRegion(shadow_of(after)) - parts.painted).isEmpty());
    EXPECT_FALSE(parts.painted.contains(QPoint(5, 5))) << "far from the panel nothing changed";

    parts.painted = QRegion();
    f.panel->hide();
    QTest::qWait(20);
    EXPECT_TRUE((QRegion(shadow_of(after)) - parts.painted).isEmpty())
        << "a hidden panel's shadow goes";
}

TEST(KeyChip, Sizes) {
    KeyChip one("g");
    EXPECT_EQ(one.size(), QSize(20, 20));
    KeyChip longer("Ctrl Enter");
    EXPECT_EQ(longer.height(), 20);
    EXPECT_GT(longer.width(), 20);
    // The text's width plus 10 px; a single short letter gets the 20 px minimum instead.
    EXPECT_EQ(longer.width(), QFontMetrics(longer.font()).horizontalAdvance("Ctrl Enter") + 10);
    // The go-to card's larger cap.
    one.set_cap_size(22, 24);
    EXPECT_EQ(one.size(), QSize(24, 22));
}

}  // namespace
}  // namespace tovimar
