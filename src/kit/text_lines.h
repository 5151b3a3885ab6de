#pragma once
// Short lines of small text, each cut with an ellipsis when it does not fit and showing the whole
// text as its tooltip.

#include <QColor>
#include <QLabel>
#include <QString>
#include <vector>

#include "settings/app_palette.h"

namespace tovimar {

// One line at `px` (fractions kept), cut at the right edge as it paints.
class CutLine : public QLabel {
public:
    CutLine(const QString& text, const QString& family, qreal px, PaletteToken colour,
            QWidget* parent);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One line per text, numbered from 0: "{prefix}-line-{n}", 10.5 px in `family` and `colour`.
std::vector<CutLine*> render_text_lines(const QString& prefix, const std::vector<QString>& texts,
                                        const QString& family, PaletteToken colour,
                                        QWidget* parent);

}  // namespace tovimar
