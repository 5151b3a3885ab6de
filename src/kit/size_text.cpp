/*
 * Splits a size text into number and unit and shows them as two labels side by side.
 * unit_tint_token is the one place that maps a tint to a palette token; size_unit_color turns that
 * token into a colour at the moment of the call, while the element hands it to follow_theme_role.
 */
#include "kit/size_text.h"

#include <QHBoxLayout>
#include <QLabel>

#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/theme_follow.h"

namespace tovimar {
namespace {

QLabel* colored_text(const QString& text, const QFont& font, PaletteToken colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    follow_theme_role(label, colour);
    return label;
}

std::optional<PaletteToken> unit_tint_token(SizeUnitTint tint) {
    switch (tint) {
        case SizeUnitTint::Gigabytes:
            return PaletteToken::Warn;
        case SizeUnitTint::Megabytes:
            return PaletteToken::Accent;
        case SizeUnitTint::None:
            break;
    }
    // No token means the unit has no tint of its own, and each caller falls back on the colour it
    // was given.
    return std::nullopt;
}

}  // namespace

QColor size_unit_color(SizeUnitTint tint, const QColor& base) {
    const std::optional<PaletteToken> token = unit_tint_token(tint);
    return token ? palette_qcolor(*token) : base;
}

QWidget* size_text_element(const QString& size_text, const QFont& font, PaletteToken colour,
                           QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const std::string raw = size_text.toStdString();  // the parts point into it
    const SizeTextParts parts = split_size_text(raw);
    if (!raw.empty()) {
        QLabel* number =
            colored_text(QString::fromStdString(std::string(parts.number)), font, colour, row);
        number->setObjectName("size-number");
        layout->addWidget(number, 0, Qt::AlignBaseline);
    }
    if (!parts.unit.empty()) {
        // QFontInfo reports pixels even for a font set in points, where QFont::pixelSize() would
        // return -1. A 20 px number gets a 17 px unit.
        const double px = QFontInfo(font).pixelSize() * 0.85;
        QLabel* unit =
            colored_text(QString::fromStdString(std::string(parts.unit)), font_at_px(font, px),
                         unit_tint_token(parts.tint).value_or(colour), row);
        unit->setObjectName("size-unit");
        layout->addWidget(unit, 0, Qt::AlignBaseline);
    }
    // Takes up the spare width on the right, so the number and unit stay together at the left.
    layout->addStretch(1);
    return row;
}

}  // namespace tovimar
