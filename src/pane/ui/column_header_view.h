#pragma once
// The Details header "cols-{id}": the column titles that sort, the separators
// that resize Size and Modified, and the view-mode button. It shows the pane's
// state and reports what the user did.

#include <QWidget>
#include <array>
#include <memory>

#include "pane/mid_column_panel.h"

class QToolButton;

namespace tovimar {

class HeaderCell;
class HeaderSeparator;

class ColumnHeaderView : public QWidget {
    Q_OBJECT

public:
    ColumnHeaderView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);

    void sync(const QFont& list_font, float rem);
    QSize sizeHint() const override { return {200, 28}; }

signals:
    void title_clicked(size_t column);
    void separator_pressed(size_t column, float x);
    void separator_double_clicked(size_t column);
    void view_mode_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::shared_ptr<MidColumnPanel> pane_;
    std::array<HeaderCell*, 4> cells_{};
    std::array<HeaderSeparator*, 2> separators_{};
    QToolButton* view_mode_;
};

}  // namespace tovimar
