#pragma once
// One line of text cut with an ellipsis where it does not fit: every list, label and painted row
// cuts its text this way.

#include <QString>
#include <Qt>

class QFontMetrics;
class QPainter;
class QRect;

namespace tovimar {

// `text` cut to at most `width` px in `metrics`, the ellipsis at `where`; no room gives "".
QString div_truncate(const QString& text, const QFontMetrics& metrics, int width,
                     Qt::TextElideMode where = Qt::ElideRight);

// Paints `text` on one line in `box` with the painter's font and pen, cut to the box's width.
void div_truncate(QPainter& painter, const QRect& box, int alignment, const QString& text,
                  Qt::TextElideMode where = Qt::ElideRight);

}  // namespace tovimar
