#pragma once
// The breadcrumb row "path-bar-{id}": the pane's location as buttons that open
// each piece, cut to the window's width, with a 2 px accent bar along its top
// while the pane is active.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "data/path_breadcrumbs.h"
#include "pane/mid_column_panel.h"

class QHBoxLayout;

namespace tovimar {

class PanePathBar : public QWidget {
    Q_OBJECT

public:
    PanePathBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);

    void sync(bool active, float window_width);

signals:
    void segment_clicked(const std::string& location);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MidColumnPanel> pane_;
    QHBoxLayout* layout_;
    std::vector<BreadcrumbSegment> shown_;
    bool dropped_ = false;
    bool active_ = false;
    bool built_ = false;
};

}  // namespace tovimar
