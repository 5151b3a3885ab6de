#pragma once
// A tick box (16 × 16, accent fill with a check mark when ticked) and a row of a tick box and a
// text that reports a press anywhere on it.

#include <QString>
#include <QWidget>
#include <functional>

#include "kit/pressable_box.h"

#include "settings/app_palette.h"

namespace tovimar {

// With an id it is a control of its own (pointing cursor, `on_press`); in a TickRow the row
// takes the press.
class TickBox : public PressableBox {
public:
    explicit TickBox(QWidget* parent, const QString& id = {});
    void set_ticked(bool ticked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ticked_ = false;
};

// Takes the keyboard in a dialog's Tab order: Space toggles it, as a press does.
class TickRow : public QWidget {
public:
    TickRow(const QString& id, const QString& text, int px, PaletteToken colour,
            std::function<void()> toggled, QWidget* parent);
    void set_ticked(bool ticked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TickBox* box_;
    std::function<void()> toggled_;
};

}  // namespace tovimar
