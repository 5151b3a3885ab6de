#pragma once
// The count of a click within its series, as the desktop counts them, so that a double-click
// handler runs on exactly the second click: Qt reports the fourth click of a fast series as a
// double click again.

#include <QPointF>
#include <Qt>

class QMouseEvent;

namespace tovimar {

class ClickCounter {
public:
    // Feeds a press or double click and gives its count: a press within the double-click interval
    // and distance of the last one, with the same button, counts on from it, else it is 1; a
    // double click counts on from an odd count, else it is 2 (its first click went elsewhere).
    int click_event_count(const QMouseEvent& event);

private:
    int count_ = 0;
    quint64 last_ms_ = 0;
    QPointF last_at_;
    Qt::MouseButton last_button_ = Qt::NoButton;
};

}  // namespace tovimar
