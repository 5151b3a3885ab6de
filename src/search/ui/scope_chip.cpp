/*
 * A chip paints its own rounded background and border from the selected flag, while a label and a
 * column of hint lines sit on top as child widgets. The constructor builds the label and an
 * opacity effect; set_state then changes hints, colours, enabled state and opacity in one call. A
 * left press only emits a signal, so the chip looks selected once its owner calls set_state again.
 */
#include "search/ui/scope_chip.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/text_lines.h"

namespace tovimar {

ScopeChip::ScopeChip(const QString& id, const QString& label, QWidget* parent) : QWidget(parent) {
    setObjectName(id);
    setCursor(Qt::PointingHandCursor);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(10, 6, 10, 6);
    column_->setSpacing(2);
    label_ = new QLabel(label, this);
    QFont font = label_->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label_->setFont(font);
    column_->addWidget(label_);
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(1.0);
    setGraphicsEffect(fade);
}

void ScopeChip::set_state(const std::vector<QString>& hints, bool selected, bool enabled) {
    // Hint widgets are rebuilt only when their text or selected colour changes, so repeated calls
    // with the same state create nothing.
    if (hints != hints_ || selected != selected_) {
        for (QWidget* line : lines_) line->deleteLater();
        lines_.clear();
        const PaletteToken colour = selected ? PaletteToken::Accent : PaletteToken::Muted;
        for (CutLine* line :
             render_text_lines(objectName(), hints, kit_mono_family, colour, this)) {
            column_->addWidget(line);
            lines_.push_back(line);
        }
        hints_ = hints;
    }
    QPalette colours = label_->palette();
    colours.setColor(QPalette::WindowText, palette_qcolor(PaletteToken::Text));
    label_->setPalette(colours);
    selected_ = selected;
    setEnabled(enabled);
    // The cast relies on the opacity effect the constructor installed.
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(enabled ? 1.0 : 0.45);
    update();
}

void ScopeChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inward centres the 1 px border on whole pixels.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, palette_qcolor(selected_ ? PaletteToken::AccentSoft : PaletteToken::Bg));
    painter.setPen(QPen(palette_qcolor(selected_ ? PaletteToken::Accent : PaletteToken::Border), 1));
    painter.drawPath(path);
}

void ScopeChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) emit pressed();
    event->accept();
}

}  // namespace tovimar
