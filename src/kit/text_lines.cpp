/*
 * Builds labels that paint their own text, so that it is cut to the current width at each paint.
 */
#include "kit/text_lines.h"

#include <QPainter>

#include "kit/font_px.h"
#include "kit/theme_follow.h"
#include "kit/truncate.h"

namespace tovimar {

CutLine::CutLine(const QString& text, const QString& family, qreal px, PaletteToken colour,
                 QWidget* parent)
    : QLabel(text, parent) {
    setFont(font_at_px(QFont(family), px));
    follow_theme_role(this, colour);
    setToolTip(text);
    setWordWrap(false);
}

// A minimum width of 0 lets a layout make the line narrower than its text; QLabel's own hint would
// hold it at full width and nothing would be cut.
QSize CutLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void CutLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    div_truncate(painter, rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

std::vector<CutLine*> render_text_lines(const QString& prefix, const std::vector<QString>& texts,
                                        const QString& family, PaletteToken colour,
                                        QWidget* parent) {
    std::vector<CutLine*> lines;
    for (size_t n = 0; n < texts.size(); ++n) {
        // The parent owns the lines, and the returned pointers only refer to them; with a null
        // parent the caller must delete them.
        auto* line = new CutLine(texts[n], family, 10.5, colour, parent);
        line->setObjectName(prefix + "-line-" + QString::number(n));
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tovimar
