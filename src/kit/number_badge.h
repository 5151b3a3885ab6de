#pragma once
// The number badge: a 15 × 15 px square showing a one-based position 1..9 at 9 px, centred;
// positions from 10 on leave it blank at the same size.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tovimar {

class NumberBadge : public QWidget {
    Q_OBJECT

public:
    NumberBadge(QColor background, QColor text, const QString& family, size_t index,
                QWidget* parent = nullptr);

    QString text() const { return text_; }
    QSize sizeHint() const override { return {15, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    QColor text_color_;
    // Kept with the widget so that Qt's font cache keeps its engine between paints.
    QFont font_;
    QString text_;
};

// The badge inside a box with 6 px of room on its right.
QWidget* index_badge_boxed(QColor background, QColor text, const QString& family, size_t index,
                           QWidget* parent = nullptr);

}  // namespace tovimar
