#pragma once
// A rounded label: an optional icon and a short text on a filled, optionally bordered pill
// (status badges and count badges).

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "kit/turns_texts.h"

namespace tovimar {

struct PillStyle {
    QColor fill;
    QColor border;  // invalid: no border
    QColor ink;
    double text_px = 10.5;
    int weight = 400;  // QFont weight
    int height = 18;
    int padding = 8;    // left and right
    int min_width = 0;
    int icon_gap = 4;
    bool operator==(const PillStyle&) const = default;
};

class PillLabel : public QWidget, public TurnsTexts {
public:
    PillLabel(const QString& id, PillStyle style, QWidget* parent = nullptr);

    void set_text(const QString& text);
    QString text() const { return text_; }
    void turn_texts(const TextTurn& turn) override { set_text(turn(text_)); }
    void set_icon(QPixmap icon);  // drawn before the text, at its own logical size
    void set_style(const PillStyle& style);
    const PillStyle& style() const { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont text_font() const;

    PillStyle style_;
    QString text_;
    QPixmap icon_;
};

}  // namespace tovimar
