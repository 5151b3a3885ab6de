#pragma once
// A row of a category sidebar: 30 px high, 8 px either side, 6 px corners, 12.5 px text, arrow
// pointer; the selected row sits on `hover` in weight 600, the others are `muted` and lit with
// `hover` under the pointer. A left press runs the row's action, whether selected or not.

#include <QLabel>
#include <functional>

namespace tovimar {

class CategoryRow : public QLabel {
    Q_OBJECT

public:
    CategoryRow(const QString& id, const QString& text, std::function<void()> press,
                QWidget* parent = nullptr);

    void set_selected(bool selected);
    bool selected() const { return selected_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void take_ink();

    std::function<void()> press_;
    bool selected_ = false;
    bool hovered_ = false;
};

// The keymap overlay's group button "keymap-cat-{index}".
CategoryRow* keymap_category_row(int index, const QString& text, std::function<void()> press,
                                 QWidget* parent = nullptr);

}  // namespace tovimar
