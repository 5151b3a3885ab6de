#pragma once
// The rows of one tree (the Quick Launch tree, or the places tree's Pinned section) painted as one
// list, 28 px a row: press, click, drag and drop, the row menus, tooltips, the missing marks and
// the inline rename input laid over the row being renamed. Rows are found by id through
// `rect_of` and `id_at`; each list keeps its own row bounds for the drop fraction.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "kit/geometry_dump.h"
#include "left_dock/dock_rows.h"

class QLineEdit;

namespace tovimar {

class StoryWorkspace;

class DockRowList : public QWidget, public PaintedIds {
public:
    // `tree_tab` is the tab whose tree it shows: Places (the pinned tree) or Apps.
    DockRowList(StoryWorkspace* workspace, DockTab tree_tab, QWidget* parent = nullptr);

    void sync(const LeftDockModel& dock);
    size_t row_count() const { return rows_.size(); }

    QRect rect_of(const QString& id) const;
    QString id_at(QPoint point) const;
    std::vector<std::pair<QString, QRect>> painted_ids() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void press(QMouseEvent* event, int clicks);
    void open_menu(const DockRow& row, QPoint global);
    void place_rename_input(const LeftDockModel& dock);
    const DockRow* row_at(int y) const;

    QPointer<StoryWorkspace> workspace_;
    DockTab tree_tab_;
    LeftDockModel shown_;  // the parts of the model the rows read (rows point into its tree)
    std::vector<DockRow> rows_;
    std::vector<DockRowBounds> bounds_;
    bool end_marker_ = false;
    QLineEdit* rename_input_ = nullptr;
};

}  // namespace tovimar
