#pragma once
// A tab of the Activity popover ("ac-tab-{i}"): 26 px high, 10 px inner room on both sides,
// 6 px corners, 12 px text, arrow pointer. The selected tab sits on the palette's `bg` with the
// small shadow; the others show their text in `muted` and take the hover colour under the
// pointer. A press (not a click) selects.

#include <QAbstractButton>

namespace tovimar {

class ActivityTabButton : public QAbstractButton {
public:
    ActivityTabButton(int index, QWidget* parent = nullptr);

    void set_label(const QString& label);
    void set_selected(bool selected);
    bool selected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_ = false;
};

}  // namespace tovimar
