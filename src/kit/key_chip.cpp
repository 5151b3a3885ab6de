#include "kit/key_chip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tovimar {
namespace {

constexpr int chip_height = 20;
constexpr int chip_padding = 5;
constexpr int chip_radius = 4;

}  // namespace

KeyChip::KeyChip(const QString& label, const QString& mono_family, QWidget* parent)
    : QWidget(parent), label_(label) {
    QFont chip_font(mono_family);
    chip_font.setPixelSize(11);
    setFont(chip_font);
    setFixedSize(sizeHint());
}

void KeyChip::set_colors(QColor background, QColor border, QColor text) {
    background_ = background;
    border_ = border;
    text_ = text;
    update();
}

QSize KeyChip::sizeHint() const {
    const int text_width = QFontMetrics(font()).horizontalAdvance(label_);
    return {std::max(chip_height, text_width + 2 * chip_padding), chip_height};
}

void KeyChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is 1 px on top and sides and 2 px at the bottom: the border colour fills the
    // cap and the face is drawn over it, inset.
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), chip_radius, chip_radius);
    painter.fillPath(outer, border_);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), chip_radius - 1, chip_radius - 1);
    painter.fillPath(face, background_);
    painter.setPen(text_);
    painter.drawText(rect().adjusted(0, 0, 0, -1), Qt::AlignCenter, label_);
}

}  // namespace tovimar
