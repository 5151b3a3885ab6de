/*
 * Counts a click by comparing it with the time, place and button stored from the one before. Each
 * call overwrites that state, so every press must be fed exactly once and in order.
 */
#include "kit/click_count.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>

namespace tovimar {

int ClickCounter::click_event_count(const QMouseEvent& event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF at = event.globalPosition();
    // Timestamps are unsigned, so one older than the last wraps to a huge gap and starts a new
    // series.
    const bool in_series =
        count_ > 0 && event.button() == last_button_ &&
        event.timestamp() - last_ms_ < quint64(hints->mouseDoubleClickInterval()) &&
        std::abs(at.x() - last_at_.x()) <= hints->mouseDoubleClickDistance() &&
        std::abs(at.y() - last_at_.y()) <= hints->mouseDoubleClickDistance();
    if (event.type() == QEvent::MouseButtonDblClick) {
        // Four fast clicks arrive as press, double, press, double and count 1, 2, 3, 4.
        count_ = in_series && count_ % 2 == 1 ? count_ + 1 : 2;
    } else {
        count_ = in_series ? count_ + 1 : 1;
    }
    last_ms_ = event.timestamp();
    last_at_ = at;
    last_button_ = event.button();
    return count_;
}

}  // namespace tovimar
