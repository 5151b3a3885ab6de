/*
 * Paints a key cap whose fixed size follows from its text, font and minimum measures. Each setter
 * that changes one of these measures again and fixes the new size, while a colour change only
 * repaints. The colours are chosen at paint time, either the fixed set or the palette's.
 */
#include "kit/key_chip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "kit/kit_colors.h"
#include "kit/kit_theme.h"

namespace tovimar {
namespace {

constexpr int chip_height = 20;
constexpr int chip_padding = 5;
constexpr int chip_radius = 4;

}  // namespace

KeyChip::KeyChip(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), height_(chip_height), min_width_(chip_height) {
    QFont chip_font(kit_mono_family);
    chip_font.setPixelSize(11);
    setFont(chip_font);
    // Measured last: sizeHint() reads the font and both cap measures, which must be in place by
    // now.
    setFixedSize(sizeHint());
}

void KeyChip::set_colors(QColor background, QColor border, QColor text) {
    fixed_ = Colors{background, border, text};
    update();
}

void KeyChip::set_cap_size(int height, int min_width) {
    height_ = height;
    min_width_ = min_width;
    setFixedSize(sizeHint());
}

void KeyChip::set_text_weight(QFont::Weight weight) {
    QFont bolder = font();
    bolder.setWeight(weight);
    // The font goes in before measuring, since a heavier weight can widen the text.
    setFont(bolder);
    setFixedSize(sizeHint());
}

QSize KeyChip::sizeHint() const {
    const int text_width = QFontMetrics(font()).horizontalAdvance(text_);
    // Text 7 px wide needs 17 and gets the minimum of 20; text 30 px wide gets 40.
    return {std::max(min_width_, text_width + 2 * chip_padding), height_};
}

void KeyChip::paintEvent(QPaintEvent*) {
    // The three colours are replaced together or not at all.
    const Colors colors = fixed_.value_or(Colors{palette_qcolor(PaletteToken::Bg),
                                                 palette_qcolor(PaletteToken::Border),
                                                 palette_qcolor(PaletteToken::Muted)});
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border colour fills the cap and the face is drawn over it, inset 1 px on top and
    // sides and 2 px at the bottom.
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), chip_radius, chip_radius);
    painter.fillPath(outer, colors.border);
    QPainterPath face;
    // One less than the outer radius, so the two curves stay parallel across the 1 px border.
    face.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), chip_radius - 1, chip_radius - 1);
    painter.fillPath(face, colors.background);
    painter.setPen(colors.text);
    // Dropping the last row centres the text on the face, which sits half a pixel above the cap's
    // middle.
    painter.drawText(rect().adjusted(0, 0, 0, -1), Qt::AlignCenter, text_);
}

KeyChip* render_key_chip(const QString& text, QWidget* parent) {
    return new KeyChip(text.isEmpty() ? QStringLiteral("—") : text, parent);
}

}  // namespace tovimar
