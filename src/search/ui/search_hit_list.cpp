/*
 * Draws search hits as painted rows of a list view and turns mouse input on them into row signals.
 * The rows, the selected index and the query live together in one struct inside the model, which
 * the delegate reads directly by row number. Painting, lookup by id and hit testing share one cell
 * layout function, so a change to the layout reaches them together. The selection is a plain field
 * here, not the view's own: a press only reports a row, and set_rows brings the new selection
 * back.
 */
#include "search/ui/search_hit_list.h"

#include <QAbstractListModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "data/text_format.h"
#include "data/utf8.h"
#include "kit/choice_list.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/truncate.h"
#include "kit/applied_palette.h"

namespace tovimar {

// `selected` may lie past the last row; painting and scrolling both clamp it to the last one.
struct SearchHitRows {
    std::vector<SearchPopupRow> rows;
    size_t selected = 0;
    std::string query;
};

class SearchHitModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown.rows.size());
    }
    // Nothing is served through roles, since the delegate paints from `shown`; a feature that
    // relies on roles, such as Qt's built-in tooltips, finds no text here.
    QVariant data(const QModelIndex&, int) const override { return {}; }
    // The swap must stay between the two reset calls, or the view would keep indexes and a layout
    // made for the old rows.
    void replace(SearchHitRows rows) {
        beginResetModel();
        shown = std::move(rows);
        endResetModel();
    }
    SearchHitRows shown;
};

namespace {

constexpr int kPad = 10;
constexpr int kSizeColumn = 64;
constexpr int kModifiedColumn = 118;
const QColor kMatchColor(0xE8, 0xE8, 0xE8);

// The name with every match of the query drawn lit and bold; a name too long for its cell is cut
// and drawn plain.
void paint_name(QPainter& painter, const QRect& cell, const std::string& name,
                const std::string& query, QColor color) {
    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setWeight(QFont::DemiBold);
    const QString full = qs(name);
    // The whole name is measured in bold, so a name that passes has room however much of it is
    // lit.
    if (QFontMetrics(bold).horizontalAdvance(full) > cell.width()) {
        painter.setPen(color);
        div_truncate(painter, cell, Qt::AlignVCenter | Qt::AlignLeft, full);
        return;
    }
    int x = cell.left();
    const auto draw = [&](std::string_view part, bool lit) {
        if (part.empty()) return;
        const QString text = qs(std::string(part));
        painter.setFont(lit ? bold : plain);
        painter.setPen(lit ? kMatchColor : color);
        const int width = QFontMetrics(painter.font()).horizontalAdvance(text);
        // The rectangle gets a spare pixel, but x moves on by the measured width alone, so the
        // pieces stay joined.
        painter.drawText(QRect(x, cell.top(), width + 1, cell.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
        x += width;
    };
    size_t at = 0;
    // Ranges are byte offsets and must come in ascending order without overlap, or `start - at`
    // would wrap. A range (2, 4) in "report.txt" draws "re" plain, "port" lit and, after the loop,
    // ".txt" plain.
    for (const auto& [start, length] : ascii_match_ranges(name, query)) {
        draw(std::string_view(name).substr(at, start - at), false);
        draw(std::string_view(name).substr(start, length), true);
        at = start + length;
    }
    draw(std::string_view(name).substr(at), false);
    painter.setFont(plain);
}

class SearchHitDelegate : public QStyledItemDelegate {
public:
    SearchHitDelegate(const SearchHitModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, kSearchHitRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const SearchHitRows& shown = model_->shown;
        const size_t i = static_cast<size_t>(index.row());
        // Besides stale indexes, this stops an empty list before `size() - 1` below could wrap.
        if (i >= shown.rows.size()) return;
        const SearchPopupRow& row = shown.rows[i];
        const bool selected = i == std::min(shown.selected, shown.rows.size() - 1);
        painter->save();
        QColor text = palette_qcolor(PaletteToken::Text);
        if (selected) {
            painter->fillRect(option.rect, palette_qcolor(PaletteToken::Sel));
            text = to_qcolor(selected_row_text_color());
        }
        const SearchHitCells cells = search_hit_cells(option.rect);
        painter->drawPixmap(cells.icon, system_path_icon(row.path, row.is_dir, 16));
        paint_name(*painter, cells.name, row.name, std::string(trim_white_space(shown.query)), text);
        const QColor muted = selected ? text : palette_qcolor(PaletteToken::Muted);
        painter->setPen(muted);
        // paint_name leaves the painter in its plain font, so the smaller font made here is never
        // bold by accident.
        QFont small = painter->font();
        small.setPixelSize(12);
        painter->setFont(small);
        div_truncate(*painter, cells.folder, Qt::AlignVCenter | Qt::AlignLeft, qs(row.folder),
                     Qt::ElideMiddle);
        painter->drawText(cells.size, Qt::AlignVCenter | Qt::AlignRight,
                          qs(format_size_short(row.size, row.is_dir)));
        div_truncate(*painter, cells.modified, Qt::AlignVCenter | Qt::AlignRight,
                     qs(format_filetime_local(row.modified)), Qt::ElideLeft);
        painter->restore();
    }

private:
    const SearchHitModel* model_;
};

}  // namespace

// Fixed columns are placed from both edges and the rest is split between name and folder. A row
// 1010 px wide at x 0 puts the icon at 10, modified at 882 and size at 810; that leaves 764 px
// from x 34, so the name gets 305 and the folder 447 at x 351. In a very narrow row the clamps
// keep widths from going negative.
SearchHitCells search_hit_cells(const QRect& row) {
    SearchHitCells cells;
    const int top = row.top();
    const int height = row.height();
    cells.icon = QRect(row.left() + kPad, top + (height - 16) / 2, 16, 16);
    cells.modified = QRect(row.right() - kPad - kModifiedColumn + 1, top, kModifiedColumn, height);
    cells.size = QRect(cells.modified.left() - kSizeColumn - 8, top, kSizeColumn, height);
    const int left = cells.icon.right() + 9;
    const int room = std::max(0, cells.size.left() - 12 - left);
    const int name_width = room * 2 / 5;
    cells.name = QRect(left, top, name_width, height);
    cells.folder = QRect(left + name_width + 12, top, std::max(0, room - name_width - 12), height);
    return cells;
}

SearchHitList::SearchHitList(QWidget* parent) : QListView(parent), model_(new SearchHitModel(this)) {
    setObjectName("search-pop-list");
    setModel(model_);
    setItemDelegate(new SearchHitDelegate(model_, this));
    set_up_painted_list(*this);
    on_system_icons_ready(this, [this] { viewport()->update(); });
}

void SearchHitList::set_rows(std::vector<SearchPopupRow> rows, size_t selected, std::string query) {
    // When only the selection moved, a repaint is enough and the model reset is skipped.
    const bool same_rows = rows == model_->shown.rows && query == model_->shown.query;
    if (same_rows) {
        model_->shown.selected = selected;
        viewport()->update();
    } else {
        model_->replace({std::move(rows), selected, std::move(query)});
    }
    const size_t count = model_->shown.rows.size();
    // Twelve rows take 312 px; a thirteenth would need 338, so from there on the list stays at 320
    // and scrolls.
    setFixedHeight(std::min<int>(kSearchHitListMaxHeight,
                                 static_cast<int>(count) * kSearchHitRowHeight));
    if (count > 0) scrollTo(model_->index(static_cast<int>(std::min(selected, count - 1))));
}

size_t SearchHitList::row_count() const { return model_->shown.rows.size(); }

// An unknown prefix, a bad number or a row out of range gives an empty rectangle.
QRect SearchHitList::rect_of(const QString& id) const {
    for (const char* kind : {"search-pop-hit-", "search-pop-name-", "search-pop-dir-"}) {
        const QString prefix = QString::fromLatin1(kind);
        if (!id.startsWith(prefix)) continue;
        bool ok = false;
        const int row = id.mid(prefix.size()).toInt(&ok);
        if (!ok || row < 0 || static_cast<size_t>(row) >= row_count()) return {};
        const QRect line = visualRect(model_->index(row));
        if (prefix == "search-pop-hit-") return line;
        const SearchHitCells cells = search_hit_cells(line);
        return prefix == "search-pop-name-" ? cells.name : cells.folder;
    }
    return {};
}

// A point on the icon, size or time yields the id of the whole row, and one below the last row an
// empty string.
QString SearchHitList::id_at(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return {};
    const QString row = QString::number(index.row());
    const SearchHitCells cells = search_hit_cells(visualRect(index));
    if (cells.name.contains(point)) return "search-pop-name-" + row;
    if (cells.folder.contains(point)) return "search-pop-dir-" + row;
    return "search-pop-hit-" + row;
}

void SearchHitList::mousePressEvent(QMouseEvent* event) {
    // The count is not used here, but the press must be fed in: mouseDoubleClickEvent compares the
    // running count with 2.
    clicks_.click_event_count(*event);
    press(event);
}

void SearchHitList::press(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit row_pressed(static_cast<size_t>(index.row()));
    }
    event->accept();
}

void SearchHitList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports four quick clicks as press, double click, press, double click. Only the second
    // click opens a row; the fourth is handled as a plain press.
    if (clicks_.click_event_count(*event) != 2) return press(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit row_double_clicked(static_cast<size_t>(index.row()));
    }
    event->accept();
}

bool SearchHitList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString id = id_at(help->pos());
        // An empty id parses as row 0, which does no harm: `row` is used only under the two
        // prefixes below, and id_at returns those only for an existing row.
        const int row = id.section('-', -1).toInt();
        QString tip;
        if (id.startsWith("search-pop-name-")) tip = qs(model_->shown.rows[row].name);
        if (id.startsWith("search-pop-dir-")) tip = qs(model_->shown.rows[row].folder);
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

}  // namespace tovimar
