/*
 * Builds labels with a pixel-sized font and a palette colour, and empties layouts depth first.
 */
#include "kit/plain_parts.h"

#include <QLayout>

#include "kit/theme_follow.h"

namespace tovimar {

QLabel* plain_text(const QString& text, int px, PaletteToken colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    follow_theme_role(label, colour);
    return label;
}

void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deferred, because the widget may be the one whose event is being handled.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        if (QLayout* inner = item->layout()) clear_layout(inner);
        // takeAt hands the item over. For a nested layout the item is that layout itself, so it is
        // emptied before this.
        delete item;
    }
}

}  // namespace tovimar
