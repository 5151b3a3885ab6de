#pragma once
// A toggle chip: a pill 22 px high with 11.5 px text. On, it is filled and ringed with `on_fill`
// and its text is `on_text`; off, it takes `off_fill`, `off_border` and `off_text`, and `hover`
// under the pointer. A left press emits `pressed` (the owner flips the flag and redraws).

#include <QColor>
#include <QWidget>

#include "kit/turns_texts.h"

namespace tovimar {

struct ToggleChipColors {
    QColor on_fill;
    QColor on_text;
    QColor off_fill;
    QColor off_border;
    QColor off_text;
    QColor hover;
};

class ToggleChip : public QWidget, public TurnsTexts {
    Q_OBJECT

public:
    ToggleChip(const QString& label, QWidget* parent = nullptr);

    void set_on(bool on);
    bool is_on() const { return on_; }
    void set_colors(const ToggleChipColors& colors);
    const QString& label() const { return label_; }
    void turn_texts(const TextTurn& turn) override;
    QSize sizeHint() const override;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString label_;
    bool on_ = false;
    bool hovered_ = false;
    ToggleChipColors colors_;
};

}  // namespace tovimar
