/*
 * Runs a replaceable callback on a left press and ignores other presses, which sends them on to
 * the parent.
 */
#include "kit/pressable_box.h"

#include <QMouseEvent>

namespace tovimar {

PressableBox::PressableBox(const QString& id, QSize size, QWidget* parent) : QWidget(parent) {
    setObjectName(id);
    setFixedSize(size);
    // The cursor depends on the id alone, not on on_press.
    if (!id.isEmpty()) setCursor(Qt::PointingHandCursor);
}

void PressableBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !on_press) {
        event->ignore();
        return;
    }
    on_press();
}

}  // namespace tovimar
