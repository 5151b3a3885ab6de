#pragma once
// A fixed-size painted box (swatch, tick box, card, pencil) that reports a left press. Without
// `on_press` the press goes on to the parent, so a row around the box can take it.

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

namespace tovimar {

class PressableBox : public QWidget {
public:
    PressableBox(const QString& id, QSize size, QWidget* parent);
    std::function<void()> on_press;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tovimar
