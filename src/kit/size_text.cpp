#include "kit/size_text.h"

#include <QHBoxLayout>
#include <QLabel>

#include "kit/font_px.h"
#include "kit/kit_colors.h"

namespace tovimar {
namespace {

QLabel* colored_text(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

}  // namespace

QColor size_unit_color(SizeUnitTint tint, const QColor& base) {
    switch (tint) {
        case SizeUnitTint::Gigabytes:
            return palette_qcolor(PaletteToken::Warn);
        case SizeUnitTint::Megabytes:
            return palette_qcolor(PaletteToken::Accent);
        case SizeUnitTint::None:
            break;
    }
    return base;
}

QWidget* size_text_element(const QString& size_text, const QFont& font, const QColor& color,
                           QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const std::string raw = size_text.toStdString();  // the parts point into it
    const SizeTextParts parts = split_size_text(raw);
    if (!raw.empty()) {
        QLabel* number =
            colored_text(QString::fromStdString(std::string(parts.number)), font, color, row);
        number->setObjectName("size-number");
        layout->addWidget(number, 0, Qt::AlignBaseline);
    }
    if (!parts.unit.empty()) {
        const double px = QFontInfo(font).pixelSize() * 0.85;
        QLabel* unit = colored_text(QString::fromStdString(std::string(parts.unit)),
                                    font_at_px(font, px), size_unit_color(parts.tint, color), row);
        unit->setObjectName("size-unit");
        layout->addWidget(unit, 0, Qt::AlignBaseline);
    }
    layout->addStretch(1);
    return row;
}

}  // namespace tovimar
