#pragma once
// The virtual file list of a pane in its three forms: Details rows, File tree
// rows and Grid lines of tiles. It paints only the items on screen straight
// from the pane's state (no widget per row) and reports pointer events by item
// index; the pane view decides what they do. Items are found by their element
// ids through `rect_of` and `id_at`.

#include <QColor>
#include <QFont>
#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/click_count.h"
#include "kit/geometry_dump.h"
#include "pane/mid_column_panel.h"

class QScrollBar;

namespace tovimar {

// What the list paints besides the pane itself.
struct ListPaintContext {
    bool active = false;
    bool settings_open = false;
    QFont list_font;  // the file-list font; its size set where it is drawn
    float rem = 16.0f;
    std::optional<std::string> drop_folder;
    const std::set<std::string>* cut_paths = nullptr;
};

struct ListHit {
    size_t index = 0;
    bool disclosure = false;  // the tree row's disclosure
};

class PaneListView : public QWidget, public PaintedIds {
    Q_OBJECT

public:
    PaneListView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent);

    // The bar that scrolls this list; placed by the owner.
    QScrollBar* scroll_bar() const { return bar_; }

    // Takes the pane's mode (the objectName follows it), counts and the context;
    // repaints.
    void sync(const ListPaintContext& context);

    // Items the list holds: entries + 2 fillers (Details, File tree), lines + 1
    // (Grid).
    size_t item_count() const;
    float item_height() const;
    int scroll_offset() const;
    void scroll_to_top();
    // Brings item `index` (a Grid line when `line` is set, else a row) into view
    // with `margin` items around it.
    void scroll_to_item(size_t index, unsigned margin, bool line);

    // The element id of an entry (row, tree row or tile); "" when there is none.
    QString item_id(size_t index) const;
    // Where an element id is drawn, in this widget's coordinates (possibly off
    // screen); empty for ids of this list it does not know.
    QRect rect_of(const QString& id) const;
    // The most specific id at a point: a tree disclosure before its row; "" for
    // none.
    QString id_at(QPoint point) const;
    std::optional<ListHit> hit_at(QPoint point) const;
    // The name cell of entry `entry` (a row, tree row or tile), in this widget's coordinates;
    // empty when there is no such entry.
    QRect name_cell(size_t entry) const;
    // The ids and rects of the entries in view, for end-to-end scripts; the drop target folder
    // once more as "{id}#drop".
    std::vector<std::pair<QString, QRect>> painted_ids() const override;

signals:
    void item_pressed(ListHit hit, QMouseEvent* event);
    void item_double_clicked(ListHit hit, QMouseEvent* event);
    void item_released(ListHit hit, QMouseEvent* event);
    void background_event(QMouseEvent* event);  // presses and releases off the items

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;  // tooltips

private:
    void show_hovered(std::optional<size_t> index);
    void press(QMouseEvent* event);
    size_t entry_count() const;
    QRect item_rect(size_t item) const;  // the item's band (row or line)
    QRect tile_rect(size_t entry) const;
    QRect disclosure_rect(size_t row) const;
    QRect details_name_cell(const QRect& band) const;
    QRect tree_name_cell(size_t index, const QRect& band) const;
    void update_scroll_range();
    void paint_details_row(QPainter& painter, size_t index, const QRect& band);
    void paint_tree_row(QPainter& painter, size_t index, const QRect& band);
    void paint_tile(QPainter& painter, size_t index, const QRect& tile);
    void paint_secondary(QPainter& painter, const QRect& cell, const QString& text, bool mono,
                         const QColor& color, int px);

    std::shared_ptr<MidColumnPanel> pane_;
    QScrollBar* bar_;
    ListPaintContext context_;
    std::optional<size_t> hovered_;
    ClickCounter clicks_;  // the double-click handlers run on a series' second click only
    QString id_;
};

}  // namespace tovimar
