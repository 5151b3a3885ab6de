/*
 * Cuts a text with Qt's elision and paints the result; the painting form measures with the
 * painter's current font, so set the font before the call.
 */
#include "kit/truncate.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tovimar {

QString div_truncate(const QString& text, const QFontMetrics& metrics, int width,
                     Qt::TextElideMode where) {
    // A width below 0, as from a box narrower than its margins, counts as 0.
    return metrics.elidedText(text, where, std::max(width, 0), Qt::TextSingleLine);
}

void div_truncate(QPainter& painter, const QRect& box, int alignment, const QString& text,
                  Qt::TextElideMode where) {
    painter.drawText(box, alignment | Qt::TextSingleLine,
                     div_truncate(text, painter.fontMetrics(), box.width(), where));
}

}  // namespace tovimar
