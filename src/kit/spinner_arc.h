#pragma once
// An open circular arc that turns one full turn per second, linearly and without end, while it
// spins; a stopped spinner runs no animation at all.

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace tovimar {

class SpinnerArc : public QWidget {
public:
    SpinnerArc(const QString& id, int px, QWidget* parent = nullptr);

    void set_colour(QColor colour);
    void set_spinning(bool spinning);
    bool spinning() const { return turn_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation turn_;
    QColor colour_;
    qreal angle_ = 0;
};

}  // namespace tovimar
