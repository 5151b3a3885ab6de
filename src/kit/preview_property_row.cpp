/*
 * Builds one label and value pair as a row widget, with all sizes but the label column and the
 * margins scaled from rem. The value is either a wrapping, selectable label or the split number
 * and unit element; both end up in cell, so the naming and layout steps after the choice apply to
 * either.
 */
#include "kit/preview_property_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

#include "kit/font_px.h"
#include "kit/kit_colors.h"
#include "kit/size_text.h"
#include "kit/theme_follow.h"

namespace tovimar {

QWidget* preview_property_row(const QString& label, const QString& value, PaletteToken label_colour,
                              const QString& value_family, int rem, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 1, 0, 1);
    // Rounded to whole pixels: a rem of 13 gives 6.5 and so 7.
    layout->setSpacing(int(std::lround(0.5 * rem)));
    layout->setAlignment(Qt::AlignTop);
    const double px = 0.75 * rem;

    auto* name = new QLabel(label, row);
    name->setObjectName("property-label");
    name->setFixedWidth(72);
    name->setFont(font_at_px(row->font(), px));
    follow_theme_role(name, label_colour);
    // Aligned to the top so that the label stays beside the first line when the value wraps. The
    // stretch of 0 here and 1 for the value gives the value all the spare width.
    layout->addWidget(name, 0, Qt::AlignTop);

    QFont value_font(value_family);
    value_font = font_at_px(value_font, px);
    QWidget* cell = nullptr;
    // Compared as shown: under another language the label differs and the value stays plain.
    if (label == QLatin1String("Size")) {
        cell = size_text_element(value, value_font, PaletteToken::Text, row);
    } else {
        auto* plain = new QLabel(value, row);
        plain->setFont(value_font);
        follow_theme_role(plain, PaletteToken::Text);
        plain->setWordWrap(true);
        plain->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cell = plain;
    }
    cell->setObjectName("property-value");
    cell->setMinimumWidth(1);  // lets a long value give way instead of widening the panel
    layout->addWidget(cell, 1, Qt::AlignTop);
    return row;
}

}  // namespace tovimar
