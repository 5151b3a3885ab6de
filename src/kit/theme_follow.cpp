/*
 * Runs a paint callback at once and again at each theme change; the sheet and palette helpers
 * build on that through follow_theme.
 */
#include "kit/theme_follow.h"

#include <QWidget>

#include "kit/kit_colors.h"

namespace tovimar {

ThemeNotice& theme_notice() {
    static ThemeNotice notice;
    return notice;
}

void follow_theme(QObject* owner, std::function<void()> paint) {
    // Must come before the move below, which would leave paint unusable.
    paint();
    QObject::connect(&theme_notice(), &ThemeNotice::changed, owner, std::move(paint));
}

void follow_theme_sheet(QWidget* widget, std::function<QString()> sheet) {
    follow_theme(widget, [widget, sheet = std::move(sheet)] {
        // Every new sheet re-polishes the widget and its children: only real changes are set.
        const QString text = sheet();
        if (text != widget->styleSheet()) widget->setStyleSheet(text);
    });
}

void follow_theme_role(QWidget* widget, PaletteToken token, QPalette::ColorRole role) {
    follow_theme(widget, [widget, token, role] {
        // Works on a copy of the present palette, so the other roles keep their colours.
        QPalette colours = widget->palette();
        colours.setColor(role, palette_qcolor(token));
        widget->setPalette(colours);
    });
}

}  // namespace tovimar
