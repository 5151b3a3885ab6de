#pragma once
// The Tree tab, "left-nav-tree": the folders of the active pane's drive as one painted virtual
// list, 28 px a row, so 100,000 open rows cost what is on screen. A press on a row's chevron
// ("nav-x-{path}") opens or closes it; a press elsewhere on the row ("nav-{path}") opens the
// folder in the active pane. A folder still being read shows a small busy mark.

#include <QAbstractScrollArea>
#include <QPointer>
#include <set>

#include "kit/geometry_dump.h"
#include "left_dock/folder_tree.h"

namespace tovimar {

class StoryWorkspace;

class FolderTreeView : public QAbstractScrollArea, public PaintedIds {
public:
    static constexpr int kRowHeight = 28;

    explicit FolderTreeView(StoryWorkspace* workspace, QWidget* parent = nullptr);

    // Takes the rows to draw (the view keeps its own copy) and the highlighted folder.
    void sync(const FolderTree& tree, const std::string& active_folder);

    QRect rect_of(const QString& id) const;
    QString id_at(QPoint point) const;
    std::vector<std::pair<QString, QRect>> painted_ids() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect row_rect(size_t index) const;
    QRect chevron_rect(size_t index) const;
    void update_scroll_range();

    QPointer<StoryWorkspace> workspace_;
    std::vector<TreeRow> rows_;
    uint64_t rows_version_ = 0;
    std::set<std::string> open_;
    std::set<std::string> loading_;
    std::string highlight_;
};

}  // namespace tovimar
