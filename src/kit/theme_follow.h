#pragma once
// Colours a widget took from the palette are taken again after every theme change: the widget
// looks as if built fresh in the new theme. UI thread only.

#include <QObject>
#include <QPalette>
#include <QString>
#include <functional>

#include "settings/app_palette.h"

class QWidget;

namespace tovimar {

class ThemeNotice : public QObject {
    Q_OBJECT

signals:
    // After the new palette, kit roles and application style reached the application.
    void changed();
};

ThemeNotice& theme_notice();

// Runs `paint` now and again after every theme change for as long as `owner` lives.
void follow_theme(QObject* owner, std::function<void()> paint);

// The widget's own style sheet made by `sheet` from the palette of the moment.
void follow_theme_sheet(QWidget* widget, std::function<QString()> sheet);

// One colour role of the widget's palette (its text by default) kept at a palette token.
void follow_theme_role(QWidget* widget, PaletteToken token,
                       QPalette::ColorRole role = QPalette::WindowText);

}  // namespace tovimar
