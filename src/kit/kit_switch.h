#pragma once
// The kit's on/off switch: a 28 × 16 track with a round knob, the accent colour when on. Its id
// is "sw-" followed by the caller's name. A click flips it and reports the new state; the owner
// sets the shown state back from its model.

#include <QWidget>

namespace tovimar {

class KitSwitch : public QWidget {
    Q_OBJECT

public:
    KitSwitch(const QString& name, QWidget* parent = nullptr);

    bool is_on() const { return on_; }
    void set_on(bool on);

signals:
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool on_ = false;
};

}  // namespace tovimar
