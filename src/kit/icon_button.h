#pragma once
// A square ghost button showing one line icon, with the palette's hover and press backgrounds.
// `on_press` runs on the left press itself (before the click), for buttons that must act first.

#include <QAbstractButton>
#include <functional>
#include <optional>

#include "kit/stroke_icon.h"
#include "settings/app_palette.h"

namespace tovimar {

class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    IconButton(const QString& id, StrokeIcon icon, int side, int icon_px, QColor colour,
               QWidget* parent = nullptr);
    // The icon in a palette token, read when painted so it follows theme changes.
    IconButton(const QString& id, StrokeIcon icon, int side, int icon_px, PaletteToken colour,
               QWidget* parent = nullptr);

    void set_icon_colour(QColor colour);
    void set_icon_colour(PaletteToken colour);
    // Draws the icon turned a quarter turn clockwise (a chevron whose dropdown is open).
    void set_quarter_turn(bool turned);
    bool quarter_turn() const { return turned_; }
    std::function<void()> on_press;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StrokeIcon icon_;
    int icon_px_;
    QColor colour_;
    std::optional<PaletteToken> token_;
    bool turned_ = false;
};

}  // namespace tovimar
