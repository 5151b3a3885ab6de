#pragma once
// A round swatch (a mode chip, an accent swatch): `diameter` px filled with one colour, a 1 px
// `border-strong` edge, and when marked a 2 px `accent` ring 3 px outside it. A left press emits
// `pressed`; the widget leaves room for the ring.

#include <QColor>
#include <QWidget>

namespace tovimar {

class ColorDot : public QWidget {
    Q_OBJECT

public:
    ColorDot(const QString& id, int diameter, QWidget* parent = nullptr);
    void set_fill(QColor fill);
    void set_marked(bool marked);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int diameter_;
    QColor fill_;
    bool marked_ = false;
};

}  // namespace tovimar
