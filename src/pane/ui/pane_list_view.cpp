/*
 * Draws a pane's entries and turns pointer positions back into entry indexes, with nothing kept
 * per row. Geometry is worked out on demand from the mode, the item height and the scroll bar's
 * value, and painting, hit testing and id lookup go through the same rectangle helpers, so a
 * layout change belongs in those helpers. The owner calls sync after the pane or the context
 * changes, which recomputes the scroll range; later scrolling needs just a new bar value, whose
 * signal triggers the repaint. Pointer events pass through hit_at and leave as signals carrying an
 * index, or as background events.
 */
#include "pane/ui/pane_list_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "data/highlight_matches.h"
#include "data/text_format.h"
#include "data/utf8.h"
#include "kit/element_builders.h"
#include "kit/grid_tile.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/size_text.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "pane/kind_text.h"
#include "pane/pane_metrics.h"
#include "pane/row_states.h"
#include "kit/applied_palette.h"

namespace tovimar {
namespace {

constexpr int kBarWidth = 16;
// Line n of the grid starts at 136 * n less the scroll value; its tiles start 8 px lower, and
// column c starts at 12 + c * (grid_tile_width + 8). hit_at reverses this arithmetic, so these
// numbers are shared by drawing and hit testing.
constexpr int kGridLineHeight = 136;
constexpr int kTileGap = 8;
constexpr int kGridPadLeft = 12;
constexpr int kGridPadTop = 8;

// `base` (its family, fallbacks and weight) at `px`.
QFont pixel_font(QFont font, int px, bool italic = false) {
    // Qt rejects a pixel size of zero or less and keeps the old size, so a tiny computed size is
    // raised to 1.
    font.setPixelSize(std::max(px, 1));
    font.setItalic(italic);
    return font;
}

// A column with no stored width counts as 0 and is raised to kMinColumnWidth. Rounding to whole
// pixels here gives the name cell calculation and the row painters the same integer, so their
// columns line up.
int column_width(const PaneViewSettings& view, size_t column) {
    const float width = column < view.column_widths.size() ? view.column_widths[column] : 0.0f;
    return static_cast<int>(std::lround(std::max(width, kMinColumnWidth)));
}

struct RowColors {
    QColor text;
    QColor secondary;
};

RowColors row_colors(bool highlighted) {
    return {to_qcolor(highlighted ? selected_row_text_color() : chrome_text_color()),
            highlighted ? to_qcolor(muted_text_color()) : palette_qcolor(PaletteToken::Muted)};
}

// The row box's fill, rings and bar.
void paint_item_box(QPainter& painter, const QRectF& box, const RowStates& states, bool active,
                    bool hovered) {
    QPainterPath shape;
    shape.addRoundedRect(box, 5, 5);
    // A default QColor is invalid, which stands for no fill. The order of the tests is the
    // priority: a drop target hides the selection colour, and hover shows on a row with none of
    // the other states.
    QColor fill;
    if (states.drop_target) {
        fill = palette_qcolor(PaletteToken::AccentSoft);
    } else if (states.highlighted) {
        fill = palette_qcolor(PaletteToken::Sel);
    } else if (states.selected) {
        fill = palette_qcolor(PaletteToken::SelInactive);
    } else if (hovered) {
        fill = palette_qcolor(PaletteToken::Hover);
    }
    if (fill.isValid()) painter.fillPath(shape, fill);
    const QColor accent = palette_qcolor(PaletteToken::Accent);
    if (states.drop_target) {
        painter.setPen(QPen(accent, 1.5));
        // The box shrinks by half the pen width (0.75 for a pen of 1.5, 0.5 for a pen of 1)
        // because a stroke is centred on its path; the ring then stays inside the box and does not
        // spill into neighbouring rows.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    } else if (states.cursor && active) {
        painter.setPen(QPen(accent, 1.0));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    if (states.selected && !states.cursor) {
        QPainterPath bar;
        // The bar is 3 px wide and stops 6 px short of the top and bottom, so a box 28 px high
        // gets a bar of 16.
        bar.addRoundedRect(QRectF(box.left(), box.top() + 6, 3, box.height() - 12), 2, 2);
        painter.fillPath(bar, accent);
    }
}

// Name text with the pieces matching `query` marked; elided at the right edge.
void paint_name(QPainter& painter, const QRect& cell, const QString& name, const QColor& color,
                const std::string& query) {
    // Widths are measured with the painter's current font, so the caller must set the font first.
    // The caller's clip matters too: with a query the pieces are drawn at their full width, and
    // the clip is what cuts the last one.
    const QFontMetrics metrics(painter.font());
    if (query.empty()) {
        painter.setPen(color);
        div_truncate(painter, cell, Qt::AlignVCenter | Qt::AlignLeft, name);
        return;
    }
    int x = cell.left();
    const QColor marked_bg = to_qcolor(color_from_rgb(match_highlight_rgb));
    const QColor marked_text = to_qcolor(contrast_text_color(color_from_rgb(match_highlight_rgb)));
    for (const MatchPiece& piece : highlight_matches(name.toStdString(), query)) {
        const QString text = qs(piece.text);
        const int width = metrics.horizontalAdvance(text);
        // QRect::right() is the last pixel inside, hence the + 1. In a cell from 10 to 109, a
        // piece 30 px wide starting at 100 gets a mark of min(30, 10) = 10 px, so the colour ends
        // with the cell.
        const QRect box(x, cell.top(), std::min(width, cell.right() - x + 1), cell.height());
        if (piece.matched) {
            painter.fillRect(box.adjusted(0, 4, 0, -4), marked_bg);
            painter.setPen(marked_text);
        } else {
            painter.setPen(color);
        }
        painter.drawText(QRect(x, cell.top(), width, cell.height()), Qt::AlignVCenter, text);
        x += width;
        if (x > cell.right()) break;
    }
}

// A link's icon carries the link mark at its lower left corner, on a chip of the list's colour
// so that it reads on any icon.
QPixmap with_link_mark(QPixmap icon, int px) {
    // For a 16 px icon the mark is 9 px and its chip starts at (0, 7); for 48 px it is 25 px at
    // (0, 23). The pixmap comes by value and detaches when painting begins, so another holder of
    // the same icon does not get the mark.
    const int mark = px / 2 + 1;
    const QRectF chip(0, px - mark, mark, mark);
    const QPixmap arrow = stroke_icon(StrokeIcon::link_arrow, mark,
                                      palette_qcolor(PaletteToken::Accent), icon.devicePixelRatioF());
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(to_qcolor(chrome_background_color()));
    painter.drawRoundedRect(chip, mark / 4.0, mark / 4.0);
    painter.drawPixmap(chip.topLeft(), arrow);
    // Painting must end before the pixmap is handed back, as the painter would otherwise still be
    // active on it while it is returned.
    painter.end();
    return icon;
}

// The system icon when it is ready; a miss asks the icon worker, and the pane redraws when it
// has answered. A link that leads nowhere shows a broken chain instead.
QPixmap row_icon(const MidColumnPanel& pane, const PaneEntry& entry, int px) {
    // Tested first, so a broken link never reaches the icon worker.
    if (entry.link == LinkKind::broken) {
        return stroke_icon(StrokeIcon::broken_link, px, palette_qcolor(PaletteToken::Danger));
    }
    const std::string path = entry.path();
    // The lookup's result is not used: the picture is read from the icon memory just below. With
    // no lookup set, the row shows whatever path_icon_pixmap makes of that memory. This runs on
    // each paint of a row, so it has to stay cheap.
    if (pane.jobs.icons.lookup) {
        pane.jobs.icons.lookup(path, entry.is_dir, static_cast<uint32_t>(px));
    }
    QPixmap icon = path_icon_pixmap(path, entry.is_dir, pane.jobs.icons.memory, px);
    if (entry.link == LinkKind::none) return icon;
    return with_link_mark(std::move(icon), px);
}

std::string search_query(const MidColumnPanel& pane) {
    // The query is empty unless the pane shows search results. A query of blanks trims to empty as
    // well, which sends paint_name down its plain, eliding branch.
    if (const auto* search = std::get_if<SearchResultsSource>(&pane.location.source)) {
        return std::string(trim_white_space(search->query));
    }
    return {};
}

}  // namespace

PaneListView::PaneListView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), bar_(new QScrollBar(Qt::Vertical, this)) {
    // Without tracking, Qt reports moves only while a button is held, and the hover fill would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    // Read through the member, because the parameter has already been moved from. The id is copied
    // once and goes into the element ids built later.
    id_ = qs(pane_->id);
    bar_->setObjectName("files-scrollbar-" + id_);
    // Every scroll path just sets the bar's value and relies on this connection for the repaint.
    connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

// Must run after the pane's mode, rows, row height or grid columns change, since the scroll range
// is otherwise recomputed only on resize. The context is copied, but its cut_paths is a bare
// pointer: the set has to stay alive until a later sync replaces it.
void PaneListView::sync(const ListPaintContext& context) {
    context_ = context;
    QString name;
    switch (pane_->view.view_mode) {
        case PaneViewMode::details:
            name = "files-list-" + id_;
            break;
        case PaneViewMode::file_tree:
            name = "files-tree-" + id_;
            break;
        case PaneViewMode::grid:
            name = QStringLiteral("files-grid-%1-%2").arg(id_).arg(pane_->view.grid_columns);
            break;
    }
    if (objectName() != name) setObjectName(name);
    update_scroll_range();
    update();
}

size_t PaneListView::entry_count() const {
    return pane_->view.view_mode == PaneViewMode::file_tree ? pane_->tree.rows.size()
                                                            : pane_->listing.rows.size();
}

// The extra items are blank room at the end; they are not painted and hit_at finds nothing there.
// Ten rows give 12 items. Ten tiles in 4 columns give (10 + 3) / 4 = 3 lines plus 1, and an empty
// grid still has one line. A column count of 0 is read as 1 to keep the division valid.
size_t PaneListView::item_count() const {
    const size_t entries = entry_count();
    if (pane_->view.view_mode != PaneViewMode::grid) return entries + 2;
    const size_t columns = std::max(pane_->view.grid_columns, 1u);
    return (entries + columns - 1) / columns + 1;
}

// Never below 1, because scroll positions are divided by it. It may be fractional, and item_rect
// deals with the rounding.
float PaneListView::item_height() const {
    return pane_->view.view_mode == PaneViewMode::grid ? float(kGridLineHeight)
                                                       : std::max(pane_->view.row_height, 1.0f);
}

int PaneListView::scroll_offset() const { return bar_->value(); }

void PaneListView::scroll_to_top() { bar_->setValue(0); }

// Moves as little as possible, and not at all when the span already fits. With rows of 28, a view
// of 200, value 0, index 10 and margin 2, the span is 224 to 364, so the value becomes 364 - 200 =
// 164. If the span is taller than the view, the bottom test runs last and wins. The bar clamps the
// result to its range, so the range must be current.
void PaneListView::scroll_to_item(size_t index, unsigned margin, bool line) {
    size_t item = index;
    if (!line && pane_->view.view_mode == PaneViewMode::grid) {
        item = index / std::max(pane_->view.grid_columns, 1u);
    }
    const double h = item_height();
    // The subtraction is done in double, so index 1 with margin 3 gives a negative number that is
    // raised to 0, where unsigned arithmetic would wrap.
    const double top = std::max(0.0, (double(item) - margin) * h);
    const double bottom = (double(item) + 1 + margin) * h;
    int value = bar_->value();
    if (top < value) value = int(std::floor(top));
    if (bottom > value + height()) value = int(std::ceil(bottom - height()));
    bar_->setValue(value);
}

void PaneListView::update_scroll_range() {
    const double content = double(item_count()) * item_height();
    // Twelve rows of 28 make 336 px; in a view of 200 the largest value is 136. When everything
    // fits the maximum is 0, the bar hides and its value falls back to 0.
    const int max = std::max(0, int(std::ceil(content)) - height());
    bar_->setRange(0, max);
    bar_->setPageStep(std::max(height(), 1));
    bar_->setSingleStep(std::max(1, int(item_height())));
    bar_->setVisible(max > 0);
    bar_->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
}

// Both edges are floored from the same formula, so one band ends exactly where the next begins. A
// height of 22.5 gives bands 0 to 22, 22 to 45 and 45 to 67. Flooring a height instead would let
// the error grow down the list.
QRect PaneListView::item_rect(size_t item) const {
    const double h = item_height();
    const int top = int(std::floor(double(item) * h)) - bar_->value();
    const int bottom = int(std::floor(double(item + 1) * h)) - bar_->value();
    return {0, top, width(), bottom - top};
}

QRect PaneListView::tile_rect(size_t entry) const {
    const size_t columns = std::max(pane_->view.grid_columns, 1u);
    const QRect line = item_rect(entry / columns);
    const int x = kGridPadLeft + int(entry % columns) * (grid_tile_width + kTileGap);
    return {x, line.top() + kGridPadTop, grid_tile_width, grid_tile_height};
}

QRect PaneListView::disclosure_rect(size_t row) const {
    const QRect band = item_rect(row);
    // Each level indents by 14 px, so depth 2 puts the box at x = 32. A row past the end counts as
    // depth 0, so the tree is not read out of bounds.
    const int depth = row < pane_->tree.rows.size() ? int(pane_->tree.rows[row].depth) : 0;
    return {14 * depth + 4, band.center().y() - 7, 14, 14};
}

QString PaneListView::item_id(size_t index) const {
    if (index >= entry_count()) return {};
    switch (pane_->view.view_mode) {
        case PaneViewMode::details:
            return QStringLiteral("%1-row-%2").arg(id_).arg(index);
        case PaneViewMode::file_tree:
            return QStringLiteral("tree-row-%1-%2").arg(id_).arg(index);
        case PaneViewMode::grid:
            return QStringLiteral("%1-tile-%2").arg(id_).arg(index);
    }
    return {};
}

QRect PaneListView::rect_of(const QString& id) const {
    // Everything after the prefix must be a number below the entry count. A stale id such as row
    // 12 of a list of 10 therefore gives an empty rectangle, and so does an id with the "#drop"
    // ending from painted_ids.
    const auto index_after = [&](const QString& prefix) -> std::optional<size_t> {
        if (!id.startsWith(prefix)) return std::nullopt;
        bool ok = false;
        const qulonglong value = id.mid(prefix.size()).toULongLong(&ok);
        if (!ok || value >= entry_count()) return std::nullopt;
        return size_t(value);
    };
    switch (pane_->view.view_mode) {
        case PaneViewMode::details:
            if (const auto i = index_after(id_ + "-row-")) return item_rect(*i);
            break;
        case PaneViewMode::file_tree:
            if (const auto i = index_after("tree-row-" + id_ + "-")) return item_rect(*i);
            if (const auto i = index_after("tree-disc-" + id_ + "-")) {
                return disclosure_rect(*i);
            }
            break;
        case PaneViewMode::grid:
            if (const auto i = index_after(id_ + "-tile-")) return tile_rect(*i);
            break;
    }
    return {};
}

std::vector<std::pair<QString, QRect>> PaneListView::painted_ids() const {
    std::vector<std::pair<QString, QRect>> ids;
    const bool grid = pane_->view.view_mode == PaneViewMode::grid;
    const size_t per_item = grid ? std::max(pane_->view.grid_columns, 1u) : 1;
    // Works in whole items, then in entries. With value 300, height 300 and 4 columns, the first
    // line is 300 / 136 = 2 and the end is (600 / 136 = 4) + 1 = 5, so entries 8 to 19 are looked
    // at.
    const size_t first = size_t(scroll_offset() / item_height());
    const size_t end = std::min(entry_count(),
                                (size_t((scroll_offset() + height()) / item_height()) + 1) * per_item);
    for (size_t entry = first * per_item; entry < end; ++entry) {
        const QRect rect = grid ? tile_rect(entry) : item_rect(entry);
        // The range above can include an item that starts exactly at the bottom edge, or a tile of
        // which just the padding shows; these are dropped here.
        if (!rect.intersects(this->rect())) continue;
        ids.emplace_back(item_id(entry), rect);
        const PaneEntry& row = pane_->view.view_mode == PaneViewMode::file_tree
                                   ? pane_->tree.rows[entry].entry
                                   : pane_->listing.rows[entry];
        // The folder a drag would drop into is named once more, as it is drawn marked.
        if (row.is_dir && context_.drop_folder && row.path_is(*context_.drop_folder)) {
            ids.emplace_back(item_id(entry) + "#drop", rect);
        }
    }
    return ids;
}

std::optional<ListHit> PaneListView::hit_at(QPoint point) const {
    // While a button is held Qt keeps sending events to this widget from outside it, so a release
    // can carry such a point.
    if (point.x() < 0 || point.y() < 0 || point.x() >= width() || point.y() >= height()) {
        return std::nullopt;
    }
    const double y = double(point.y()) + bar_->value();
    const size_t item = size_t(std::max(0.0, y / item_height()));
    if (pane_->view.view_mode == PaneViewMode::grid) {
        const size_t columns = std::max(pane_->view.grid_columns, 1u);
        const int column = (point.x() - kGridPadLeft) / (grid_tile_width + kTileGap);
        // Integer division rounds toward zero, so a point in the left padding would pass for
        // column 0 without the first test. The second keeps the space right of the last column
        // from being counted into the next line.
        if (point.x() < kGridPadLeft || size_t(column) >= columns) return std::nullopt;
        const size_t entry = item * columns + size_t(column);
        // The tile itself must contain the point, so the gaps between tiles count as background.
        if (entry >= entry_count() || !tile_rect(entry).contains(point)) return std::nullopt;
        return ListHit{entry, false};
    }
    if (item >= entry_count()) return std::nullopt;
    // The mode is tested first because only then is the item an index into the tree's rows. Just
    // folders have a disclosure; on other entries the same spot belongs to the row.
    const bool disclosure = pane_->view.view_mode == PaneViewMode::file_tree &&
                            pane_->tree.rows[item].entry.is_dir &&
                            disclosure_rect(item).contains(point);
    return ListHit{item, disclosure};
}

QString PaneListView::id_at(QPoint point) const {
    const std::optional<ListHit> hit = hit_at(point);
    if (!hit) return {};
    if (hit->disclosure) return QStringLiteral("tree-disc-%1-%2").arg(id_).arg(hit->index);
    return item_id(hit->index);
}

void PaneListView::resizeEvent(QResizeEvent*) { update_scroll_range(); }

void PaneListView::wheelEvent(QWheelEvent* event) {
    const int delta = event->pixelDelta().isNull()
                          ? event->angleDelta().y() * 3 * int(item_height()) / 120
                          : event->pixelDelta().y();
    bar_->setValue(bar_->value() - delta);
    event->accept();
}

void PaneListView::mousePressEvent(QMouseEvent* event) {
    // Qt sends a double-click event in place of the second press, so both handlers feed the
    // counter to keep the series whole.
    clicks_.click_event_count(*event);
    press(event);
}

void PaneListView::press(QMouseEvent* event) {
    if (const auto hit = hit_at(event->position().toPoint())) {
        event->accept();
        // Receivers must be connected directly, as the event exists only while it is being
        // delivered.
        emit item_pressed(*hit, event);
    } else {
        emit background_event(event);
    }
}

void PaneListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click event that does not count as second in its series is treated as an ordinary
    // press. It goes to press() rather than mousePressEvent, which would count the same click
    // twice.
    if (clicks_.click_event_count(*event) != 2) return press(event);
    if (const auto hit = hit_at(event->position().toPoint())) {
        event->accept();
        emit item_double_clicked(*hit, event);
    } else {
        emit background_event(event);
    }
}

void PaneListView::mouseReleaseEvent(QMouseEvent* event) {
    // The item is the one under the pointer now, not the one pressed: pressing row 3 and letting
    // go over row 5 reports row 5.
    if (const auto hit = hit_at(event->position().toPoint())) {
        emit item_released(*hit, event);
    } else {
        emit background_event(event);
    }
}

void PaneListView::mouseMoveEvent(QMouseEvent* event) {
    // A drag's target follows the pane view's pointer moves; this only shows the hover.
    const auto hit = hit_at(event->position().toPoint());
    show_hovered(hit ? std::optional<size_t>(hit->index) : std::nullopt);
}

void PaneListView::leaveEvent(QEvent*) { show_hovered(std::nullopt); }

void PaneListView::show_hovered(std::optional<size_t> index) {
    // Moves arrive for nearly every pixel; this test limits repaints to changes of item.
    if (index == hovered_) return;
    hovered_ = index;
    update();
}

bool PaneListView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto hit = hit_at(help->pos());
        // hit_at has checked the index against entry_count, which picks the same list as the
        // choice below, so the access is in range. The tooltip gives the whole name, which the row
        // may show shortened.
        if (hit && !context_.settings_open) {
            const PaneEntry& entry = pane_->view.view_mode == PaneViewMode::file_tree
                                         ? pane_->tree.rows[hit->index].entry
                                         : pane_->listing.rows[hit->index];
            QToolTip::showText(help->globalPos(), qs(entry.name), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void PaneListView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
    const size_t count = item_count();
    if (count == 0) return;
    const double h = item_height();
    const size_t first = size_t(std::max(0.0, bar_->value() / h));
    // One past the last item in view, so that a partly visible one is included: 200 / 28 = 7, plus
    // 1, paints items 0 to 7.
    const size_t last = std::min(count, size_t((bar_->value() + height()) / h) + 1);
    const size_t entries = entry_count();
    // Only rows near the part drawn again (under an overlay's edge, say) are laid out.
    const QRect redrawn = event->rect();
    for (size_t item = first; item < last; ++item) {
        const QRect band = item_rect(item);
        if (!band.adjusted(0, -band.height(), 0, band.height()).intersects(redrawn)) continue;
        switch (pane_->view.view_mode) {
            case PaneViewMode::details:
                if (item < entries) paint_details_row(painter, item, band);
                break;
            case PaneViewMode::file_tree:
                if (item < entries) paint_tree_row(painter, item, band);
                break;
            case PaneViewMode::grid: {
                const size_t columns = std::max(pane_->view.grid_columns, 1u);
                for (size_t e = item * columns; e < std::min(entries, (item + 1) * columns); ++e) {
                    paint_tile(painter, e, tile_rect(e));
                }
                break;
            }
        }
    }
}

// Text is right-aligned with 4 px kept free. In the mono form the unit is placed first, in its own
// tint, and the number ends 3 px before it: with a right edge of 99 and a unit 14 px wide, the
// unit covers 86 to 99 and the number ends at 82. Without a unit the number gets the whole width.
void PaneListView::paint_secondary(QPainter& painter, const QRect& cell, const QString& text,
                                   bool mono, const QColor& color, int px) {
    if (text.isEmpty() || cell.width() <= 0) return;
    const QRect inner = cell.adjusted(0, 0, -4, 0);
    painter.save();
    painter.setClipRect(cell);
    if (mono) {
        painter.setFont(pixel_font(QFont(kit_mono_family), px));
        const std::string raw = text.toStdString();  // the parts point into it
        const SizeTextParts parts = split_size_text(raw);
        const QString number = qs(std::string(parts.number));
        const QString unit = qs(std::string(parts.unit));
        const QFontMetrics metrics(painter.font());
        int right = inner.right();
        if (!unit.isEmpty()) {
            painter.setPen(size_unit_color(parts.tint, color));
            const int width = metrics.horizontalAdvance(unit);
            painter.drawText(QRect(right - width + 1, inner.top(), width, inner.height()),
                             Qt::AlignVCenter | Qt::AlignRight, unit);
            right -= width + 3;
        }
        painter.setPen(color);
        painter.drawText(QRect(inner.left(), inner.top(), right - inner.left() + 1, inner.height()),
                         Qt::AlignVCenter | Qt::AlignRight, number);
    } else {
        painter.setFont(pixel_font(QFont(font().family()), px));
        painter.setPen(color);
        div_truncate(painter, inner, Qt::AlignVCenter | Qt::AlignRight, text);
    }
    painter.restore();
}

QRect PaneListView::details_name_cell(const QRect& band) const {
    const PaneViewSettings& view = pane_->view;
    const QRectF box = QRectF(band).adjusted(4, 0, -4, 0);
    const int x = int(box.left()) + 8 + 16 + 8;
    // What follows the name: each shown column with a 6 px gap before it, then 30 px. In a band of
    // 800 with widths 80, 130 and 90 this is 86 + 136 + 96 + 30 = 348, and the name gets 788 - 36
    // - 348 = 404. paint_details_row steps through the same gaps, so both must change together.
    const int fixed = 6 + column_width(view, kSizeColumn) +
                      (view.show_modified_column ? 6 + column_width(view, kModifiedColumn) : 0) +
                      (view.show_type_column ? 6 + column_width(view, kTypeColumn) : 0) + 30;
    const int content_right = int(box.right()) - 8;
    // In a narrow pane the name keeps its minimum width and the columns after it move past the
    // right edge instead of covering it.
    const int name_w = std::max(content_right - x - fixed, int(name_column_min_width(view)));
    return {x, band.top(), name_w, band.height()};
}

QRect PaneListView::tree_name_cell(size_t index, const QRect& band) const {
    const PaneViewSettings& view = pane_->view;
    // The name starts after the disclosure, a 4 px gap, the 16 px icon and 4 px more: x = 42 at
    // depth 0 and 70 at depth 2. The right end is measured back from the band's edge, with all
    // three columns counted whatever the view's column switches say. paint_tree_row repeats that
    // sum for its column positions.
    const int x = disclosure_rect(index).right() + 1 + 4 + 16 + 4;
    const int size_x = band.right() - 4 - 30 - column_width(view, kTypeColumn) - 6 -
                       column_width(view, kModifiedColumn) - 6 - column_width(view, kSizeColumn);
    return {x, band.top(), std::max(0, size_x - 6 - x), band.height()};
}

// Rows answer with the very cells their painters use, so something laid over the result covers the
// painted name.
QRect PaneListView::name_cell(size_t entry) const {
    if (entry >= entry_count()) return {};
    switch (pane_->view.view_mode) {
        case PaneViewMode::details:
            return details_name_cell(item_rect(entry));
        case PaneViewMode::file_tree:
            return tree_name_cell(entry, item_rect(entry));
        case PaneViewMode::grid:
            return grid_tile_name_cell(tile_rect(entry));
    }
    return {};
}

void PaneListView::paint_details_row(QPainter& painter, size_t index, const QRect& band) {
    const MidColumnPanel& pane = *pane_;
    const PaneEntry& entry = pane.listing.rows[index];
    const PaneViewSettings& view = pane.view;
    const RowStates states =
        row_states(entry, pane.select, {context_.active, context_.cut_paths, context_.drop_folder});
    const QRectF box = QRectF(band).adjusted(4, 0, -4, 0);
    paint_item_box(painter, box, states, context_.active, hovered_ == index);
    const RowColors colors = row_colors(states.highlighted);

    const int mid = band.center().y();
    painter.setOpacity(entry.hidden ? 0.55 : 1.0);
    painter.drawPixmap(int(box.left()) + 8, mid - 7, row_icon(pane, entry, 16));
    painter.setOpacity(1.0);

    const int size_w = column_width(view, kSizeColumn);
    const int mtime_w = column_width(view, kModifiedColumn);
    const int type_w = column_width(view, kTypeColumn);
    const QRect name_cell = details_name_cell(band);
    int x = name_cell.left();
    const int name_w = name_cell.width();

    painter.save();
    // The clip also cuts the marked pieces of a search result, which paint_name does not elide.
    painter.setClipRect(name_cell);
    painter.setFont(
        pixel_font(context_.list_font, int(std::lround(0.875 * context_.rem)), states.cut));
    // Cut wins over hidden: such a name is drawn at 0.5 and in italics, while the icon above
    // follows the hidden state alone. The restore below ends the fading before the columns are
    // drawn.
    painter.setOpacity(states.cut ? 0.5 : entry.hidden ? 0.55 : 1.0);
    const QColor name_color =
        entry.name == ".." ? palette_qcolor(PaletteToken::Muted) : colors.text;
    paint_name(painter, name_cell, qs(entry.name), name_color, search_query(pane));
    painter.restore();
    x += name_w + 6;

    paint_secondary(painter, QRect(x, band.top(), size_w, band.height()),
                    qs(format_size_short(entry.size, entry.is_dir)), true, colors.secondary, 12);
    x += size_w;
    if (view.show_modified_column) {
        x += 6;
        paint_secondary(painter, QRect(x, band.top(), mtime_w, band.height()),
                        qs(format_filetime_local(entry.modified)), true, colors.secondary, 12);
        x += mtime_w;
    }
    if (view.show_type_column) {
        x += 6;
        const QColor kind_color =
            states.highlighted ? colors.secondary : palette_qcolor(PaletteToken::Faint);
        paint_secondary(painter, QRect(x, band.top(), type_w, band.height()),
                        qs(kind_text(entry, view.line_mode)), false, kind_color, 12);
    }
}

void PaneListView::paint_tree_row(QPainter& painter, size_t index, const QRect& band) {
    const MidColumnPanel& pane = *pane_;
    const PaneTreeRow& row = pane.tree.rows[index];
    const PaneEntry& entry = row.entry;
    const PaneViewSettings& view = pane.view;
    const RowStates states =
        row_states(entry, pane.select, {context_.active, nullptr, context_.drop_folder});
    // The tree's rows show selection, cursor and drop target as the details rows do.
    paint_item_box(painter, QRectF(band).adjusted(4, 0, -4, 0), states, context_.active,
                   hovered_ == index);
    const RowColors colors = row_colors(states.highlighted);
    const QRect disc = disclosure_rect(index);
    const QRect name_cell = tree_name_cell(index, band);
    if (entry.is_dir) {
        // Open folders are kept by path rather than by row index, so the chevron stays right when
        // rows above are added or removed.
        const bool open = pane.tree.expanded.count(entry.path()) > 0;
        const QPixmap chevron =
            stroke_icon(open ? StrokeIcon::chevron_down : StrokeIcon::chevron_right, 11,
                        palette_qcolor(PaletteToken::Muted), devicePixelRatioF());
        painter.drawPixmap(disc.left() + 1, disc.top() + 1, chevron);
    }
    painter.drawPixmap(disc.right() + 1 + 4, band.center().y() - 7, row_icon(pane, entry, 16));
    const int size_w = column_width(view, kSizeColumn);
    const int mtime_w = column_width(view, kModifiedColumn);
    const int type_w = column_width(view, kTypeColumn);
    const int type_x = band.right() - 4 - 30 - type_w;
    const int mtime_x = type_x - 6 - mtime_w;
    const int size_x = mtime_x - 6 - size_w;
    painter.save();
    painter.setClipRect(name_cell);
    painter.setFont(pixel_font(context_.list_font, int(std::lround(0.875 * context_.rem))));
    // No query is passed, so tree names carry no match marks and are elided when too long.
    paint_name(painter, name_cell, qs(entry.name), colors.text, {});
    painter.restore();
    paint_secondary(painter, QRect(size_x, band.top(), size_w, band.height()),
                    qs(format_size_short(entry.size, entry.is_dir)), false, colors.secondary, 12);
    paint_secondary(painter, QRect(mtime_x, band.top(), mtime_w, band.height()),
                    qs(format_filetime_local(entry.modified)), false, colors.secondary, 12);
    paint_secondary(painter, QRect(type_x, band.top(), type_w, band.height()),
                    qs(kind_text(entry, view.line_mode)), false, colors.secondary, 12);
}

// Gathers the look and leaves the drawing to grid_tile. The index must be below the listing's
// size, which the loop in paintEvent ensures. Asking for the icon at 48 px makes the worker's
// request carry that size rather than the 16 of the rows.
void PaneListView::paint_tile(QPainter& painter, size_t index, const QRect& tile) {
    const MidColumnPanel& pane = *pane_;
    const PaneEntry& entry = pane.listing.rows[index];
    GridTileLook look;
    look.name = qs(entry.name);
    look.icon = row_icon(pane, entry, 48);
    look.states =
        row_states(entry, pane.select, {context_.active, context_.cut_paths, context_.drop_folder});
    look.active = context_.active;
    look.hovered = hovered_ == index;
    look.label_font = context_.list_font;
    grid_tile(painter, tile, look);
}

}  // namespace tovimar
