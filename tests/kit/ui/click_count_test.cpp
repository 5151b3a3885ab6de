#include "kit/click_count.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace tovimar {
namespace {

// A fast series as the desktop delivers it to a widget: press, double click, press, double
// click; a slow press or one far away starts over.
TEST(ClickCounter, CountsTheSeriesSoOnlyItsSecondClickIsADoubleClick) {
    const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct Step {
        QEvent::Type type;
        quint64 ms;
        QPointF at;
        Qt::MouseButton button;
        int count;
    };
    const QEvent::Type press = QEvent::MouseButtonPress;
    const QEvent::Type dbl = QEvent::MouseButtonDblClick;
    const QPointF here(10, 10);
    const Step steps[] = {
        {press, 1000, here, Qt::LeftButton, 1},
        {dbl, 1100, here, Qt::LeftButton, 2},
        {press, 1200, here, Qt::LeftButton, 3},
        {dbl, 1300, here, Qt::LeftButton, 4},  // Qt's second double click: not one
        {press, 1300 + interval, here, Qt::LeftButton, 1},
        {press, 1400 + interval, here + QPointF(40, 0), Qt::LeftButton, 1},
        {press, 1500 + interval, here + QPointF(40, 0), Qt::RightButton, 1},
        {dbl, 1600 + interval, here + QPointF(40, 0), Qt::RightButton, 2},
        {dbl, 5000 + interval, here, Qt::LeftButton, 2},  // its first click went elsewhere
    };
    ClickCounter counter;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        QMouseEvent event(s.type, s.at, s.at, s.button, s.button, Qt::NoModifier);
        event.setTimestamp(s.ms);
        EXPECT_EQ(counter.click_event_count(event), s.count) << i;
    }
}

}  // namespace
}  // namespace tovimar
