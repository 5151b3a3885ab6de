#pragma once
// The rows a dialog card is built from: header (title, then a spacer so what the caller appends
// sits at the right end), body and footer (buttons packed at the right), and a one-line hint.
// Sizes follow the window's base text size `rem`.

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "settings/app_palette.h"

namespace tovimar {

// 48 px high; the caller appends hints and the close button to its layout.
QWidget* make_dialog_header(const QString& title, QWidget* parent = nullptr);

// Appends to `header` the extra-small ghost close button `id` with the × icon; `close` runs on a
// click.
void add_dialog_close_button(QWidget* header, const QString& id, std::function<void()> close);

QWidget* make_dialog_body(int rem, QWidget* parent = nullptr);

// 56 px high, 1 px top border in `border`, on the dialog footer's own background.
QWidget* make_dialog_footer(int rem, QWidget* parent = nullptr);

// 12 px, one line, cut with an ellipsis when too narrow.
class OverlayHint : public QLabel {
    Q_OBJECT

public:
    OverlayHint(const QString& text, PaletteToken colour, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tovimar
