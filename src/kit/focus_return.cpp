/*
 * Climbs from the parent of `from` to the first widget with a focus policy; null or no match
 * leaves focus unchanged.
 */
#include "kit/focus_return.h"

#include <QWidget>

namespace tovimar {

void return_focus_upwards(QWidget* from) {
    for (QWidget* up = from ? from->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (up->focusPolicy() != Qt::NoFocus) {
            up->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

}  // namespace tovimar
