#pragma once
// A toolbar button: a line icon in the palette's text colour, optionally followed by a short text
// and a chevron turned to point down, on a transparent ground that takes the palette's hover and
// press colours. A button inside a split leaves the hover ground to the split.

#include <QAbstractButton>
#include <QColor>
#include <string_view>

#include "kit/stroke_icon.h"
#include "kit/turns_texts.h"

namespace tovimar {

// The drawing of the button with this id ("back" … "tb-more"); `hidden_shown` picks the eye of
// "toggle-hidden".
StrokeIcon toolbar_button_icon(std::string_view id, bool hidden_shown = true);

class ToolbarButton : public QAbstractButton, public TurnsTexts {
    Q_OBJECT

public:
    ToolbarButton(const QString& id, StrokeIcon icon, QWidget* parent = nullptr);

    void set_icon(StrokeIcon icon);
    // A text of 0.75 rem and an 11 px chevron after the icon ("tb-organize", "tb-more").
    void set_menu_text(const QString& text);
    const QString& menu_text() const { return text_; }
    // A narrow row keeps the icon and chevron of a menu button and drops its text.
    void set_text_shown(bool shown);
    bool text_shown() const { return text_shown_; }
    int width_with_text(bool shown) const;
    void turn_texts(const TextTurn& turn) override { set_menu_text(turn(text_)); }
    // The 14 × 22 px chevron-only button of a split, in the palette's muted colour.
    void make_split_chevron();
    void set_paints_hover(bool paints) { paints_hover_ = paints; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StrokeIcon icon_;
    QString text_;
    bool text_shown_ = true;
    bool chevron_only_ = false;
    bool paints_hover_ = true;
};

// "tb-create-split": a 32 px high row of two buttons that share one hover ground.
class ToolbarSplit : public QWidget {
    Q_OBJECT

public:
    ToolbarSplit(ToolbarButton* main, ToolbarButton* chevron, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace tovimar
