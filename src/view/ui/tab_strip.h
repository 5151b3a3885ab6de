#pragma once
// The workspace tab strip "ws-workspace-tabs": one painted tab per workspace tab (number badge,
// pin, tint, close button), the add button "ws-add-tab" after them, renaming in place inside the
// tab, and tabs dragged to a new place with a gap opening where they would land. It draws the
// workspace state and forwards every click, press and drop to the workspace.

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "view/model/tab_strip_rules.h"
#include "view/model/ws_tab_drag.h"

class QAbstractButton;
class QLineEdit;
class QVariantAnimation;

namespace tovimar {

class StoryWorkspace;
class StripTab;

// Where a tab drawn in `tab` puts its label: after the badge (and the pin of a pinned tab),
// before the close slot and the right padding. A tab at its natural width holds its whole label.
QRect tab_label_box(const QRect& tab, bool pinned);

class TabStrip : public QWidget {
    Q_OBJECT

public:
    explicit TabStrip(StoryWorkspace* workspace, QWidget* parent = nullptr);

    // Reads the workspace state again.
    void sync();

    // The position of the tab under `pos` (strip coordinates), if any.
    std::optional<size_t> tab_at(QPoint pos) const;
    // The insertion position for a drag at `x` (strip coordinates) while over the strip.
    size_t drop_position(int x) const;
    // The tab widgets' spans, margins included, in strip coordinates.
    std::vector<TabSpan> tab_spans() const;

    // The input shown inside a renamed tab.
    void set_rename_input(QLineEdit* input);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // What a dragged tab looks like under the pointer.
    static QPixmap drag_ghost(const WsTabDrag& drag, int width, qreal ratio);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class StripTab;
    void place_tabs();
    void start_drag(size_t index);
    void animate_gap();

    QPointer<StoryWorkspace> workspace_;
    std::vector<StripTab*> tabs_;
    QAbstractButton* add_button_ = nullptr;
    QPointer<QLineEdit> rename_input_;
    std::optional<uint64_t> renaming_;  // the id of the tab whose rename input shows
    QVariantAnimation* gap_animation_ = nullptr;
    std::vector<TabGap> gap_from_, gap_to_, gap_shown_;
    float source_from_ = 0, source_to_ = 0, source_shown_ = 0;
    std::optional<size_t> drag_source_;
    std::optional<size_t> shown_target_;
    bool dragging_ = false;
};

}  // namespace tovimar
