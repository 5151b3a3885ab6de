/*
 * A label that turns a left press into its `pressed` signal, on the press and not on the release,
 * and leaves the other buttons to QLabel.
 */
#include "settings/ui/text_link.h"

#include <QMouseEvent>

#include "kit/settings_blocks.h"

namespace tovimar {

TextLink::TextLink(const QString& id, const QString& text, qreal px, const char* role,
                   QWidget* parent)
    : QLabel(text, parent) {
    setObjectName(id);
    setProperty("kitRole", role);
    setFont(font_at_px(font(), px));
    setCursor(Qt::PointingHandCursor);
}

void TextLink::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit pressed();
    else QLabel::mousePressEvent(event);
}

}  // namespace tovimar
