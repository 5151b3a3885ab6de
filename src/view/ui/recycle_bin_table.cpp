/*
 * Paints the rows by hand and keeps one scroll position, the scroll bar's value in pixels.
 * `row_rect` turns a row into a place on screen and `row_at` turns a point back into a row, so
 * painting, hover and presses agree as long as both use the same height and offset. New rows and a
 * new size both pass through `update_range`, which fits the bar to the content. A press does not
 * flip a tick here: the key goes out through `on_toggle`, and the new look arrives with the next
 * `set_rows`.
 */
#include "view/ui/recycle_bin_table.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>

#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"

namespace tovimar {
namespace {

// The row height is also the scroll bar's single step and the unit of wheel movement, so scrolling
// stays in step with the rows.
constexpr int kRowHeight = 32;
constexpr int kPad = 8;
constexpr int kGap = 7;
constexpr int kNameWidth = 150;
constexpr int kDeletedWidth = 110;
constexpr int kSizeWidth = 70;
constexpr int kBarWidth = 8;

QFont sized(const QFont& base, int px) {
    QFont font = base;
    font.setPixelSize(px);
    return font;
}

// The half pixel inset lays the one pixel outline along pixel centres. A 12 px check in a 16 px
// box leaves 2 px on each side, hence the offset of 2.
void paint_tick(QPainter& painter, QRect box, bool ticked, qreal ratio) {
    QPainterPath path;
    path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (ticked) {
        painter.fillPath(path, palette_qcolor(PaletteToken::Accent));
        painter.drawPixmap(box.x() + 2, box.y() + 2,
                           stroke_icon(StrokeIcon::check, 12,
                                       palette_qcolor(PaletteToken::AccentFg), ratio));
    } else {
        painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

// Callers give only the horizontal alignment; vertical centring is added here.
void paint_cell(QPainter& painter, QRect cell, const std::string& text, int flags) {
    div_truncate(painter, cell, flags | Qt::AlignVCenter, qs(text));
}

}  // namespace

RecycleBinTable::RecycleBinTable(QWidget* parent) : QWidget(parent) {
    setObjectName("trash-tbl-body");
    // Without tracking, moves arrive only while a button is held and the hover band would not
    // follow the pointer.
    setMouseTracking(true);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setSingleStep(kRowHeight);
    connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

// The dialog calls this on each refresh while open, so equal content returns early and keeps the
// hover. Otherwise the hover is dropped, since its index may now mean another item. The range is
// computed after the rows are stored because it depends on their count.
void RecycleBinTable::set_rows(std::vector<RecycleBinRow> rows,
                               std::optional<std::string> empty_line) {
    if (rows == rows_ && empty_line == empty_line_) return;
    rows_ = std::move(rows);
    empty_line_ = std::move(empty_line);
    hover_.reset();
    update_range();
    update();
}

// With the bar at 40, row 5 starts at 5 * 32 - 40 = 120. The result can lie outside the widget for
// a row scrolled out of sight.
QRect RecycleBinTable::row_rect(size_t row) const {
    return {0, int(row) * kRowHeight - bar_->value(), width() - (bar_->isVisible() ? kBarWidth : 0),
            kRowHeight};
}

// "trash-row-12" gives row 12; a suffix that is not a number, or a row past the end, gives an
// empty rectangle.
QRect RecycleBinTable::rect_of(const QString& id) const {
    static const QString prefix = QStringLiteral("trash-row-");
    if (!id.startsWith(prefix)) return {};
    bool ok = false;
    const qulonglong row = id.mid(prefix.size()).toULongLong(&ok);
    return ok && row < rows_.size() ? row_rect(size_t(row)) : QRect();
}

// Reverses `row_rect`: y 120 with the bar at 40 gives 160 / 32 = row 5. Negative points are
// refused before the cast to an unsigned row, and the strip under a visible bar belongs to no row.
// `row_rect(0)` supplies only the width, so it works with no rows too.
std::optional<size_t> RecycleBinTable::row_at(QPoint point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= row_rect(0).width()) return std::nullopt;
    const size_t row = size_t((point.y() + bar_->value()) / kRowHeight);
    return row < rows_.size() ? std::optional<size_t>(row) : std::nullopt;
}

// Ten rows make 320 px; in a height of 200 the bar runs from 0 to 120. QScrollBar pulls its value
// into the new range, so a shorter list cannot stay scrolled past its end.
void RecycleBinTable::update_range() {
    const int total = int(rows_.size()) * kRowHeight;
    bar_->setRange(0, std::max(0, total - height()));
    bar_->setPageStep(height());
    bar_->setVisible(total > height());
    bar_->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
}

void RecycleBinTable::resizeEvent(QResizeEvent*) { update_range(); }

void RecycleBinTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (rows_.empty()) {
        painter.setFont(sized(font(), 12));
        painter.setPen(palette_qcolor(PaletteToken::Muted));
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignTop,
                         qs(empty_line_.value_or("")));
        return;
    }
    const QPixmap folder_icon = path_icon_pixmap("", true, nullptr, 16);
    const QPixmap file_icon = path_icon_pixmap("", false, nullptr, 16);
    const size_t first = size_t(bar_->value() / kRowHeight);
    // The two extra rows cover those cut off at the top and bottom. With height 100 and the bar at
    // 31, 100 / 32 is 3, but rows 0 to 4 are partly in sight, which is five.
    const size_t last = std::min(rows_.size(), first + size_t(height() / kRowHeight) + 2);
    for (size_t i = first; i < last; ++i) {
        const RecycleBinRow& row = rows_[i];
        const QRect band = row_rect(i);
        if (hover_ == i) painter.fillRect(band, palette_qcolor(PaletteToken::Hover));
        // The last row gets no dividing line.
        if (i + 1 < rows_.size()) {
            painter.fillRect(band.left(), band.bottom(), band.width(), 1,
                             palette_qcolor(PaletteToken::Border));
        }
        int x = band.left() + kPad;
        const int mid = band.center().y();
        paint_tick(painter, QRect(x, mid - 8, 16, 16), row.ticked, ratio);
        x += 16 + kGap;
        painter.drawPixmap(x, mid - 8, row.is_folder ? folder_icon : file_icon);
        x += 16 + kGap;
        painter.setFont(sized(font(), 13));
        painter.setPen(palette_qcolor(PaletteToken::Text));
        paint_cell(painter, QRect(x, band.top(), kNameWidth, kRowHeight), row.name, Qt::AlignLeft);
        x += kNameWidth + kGap;
        // The right-hand columns are measured from the right edge and the location fills the gap.
        // In a 600 px band, size starts at 521, deleted at 404 and the location at 211, leaving it
        // 404 - 7 - 211 = 186 px.
        const int right = band.right() - kPad;
        const int size_x = right - kSizeWidth;
        const int deleted_x = size_x - kGap - kDeletedWidth;
        painter.setFont(sized(font(), 11));
        painter.setPen(palette_qcolor(PaletteToken::Muted));
        paint_cell(painter, QRect(x, band.top(), deleted_x - kGap - x, kRowHeight), row.location,
                   Qt::AlignLeft);
        paint_cell(painter, QRect(deleted_x, band.top(), kDeletedWidth, kRowHeight), row.deleted,
                   Qt::AlignLeft);
        paint_cell(painter, QRect(size_x, band.top(), kSizeWidth, kRowHeight), row.size,
                   Qt::AlignRight);
    }
}

// Other buttons are accepted as well, so their presses do not travel on to the parent widget.
void RecycleBinTable::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    if (const std::optional<size_t> row = row_at(event->position().toPoint())) {
        if (on_toggle) on_toggle(rows_[*row].key);
    }
}

void RecycleBinTable::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<size_t> row = row_at(event->position().toPoint());
    // Repaints only when the pointer crosses into another row, not on each move.
    if (row != hover_) {
        hover_ = row;
        update();
    }
}

void RecycleBinTable::leaveEvent(QEvent*) {
    hover_.reset();
    update();
}

void RecycleBinTable::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units, so it moves three rows or 96 px; turning up lowers the value.
    // `setValue` keeps the result within the range.
    bar_->setValue(bar_->value() - event->angleDelta().y() / 120 * 3 * kRowHeight);
    event->accept();
}

}  // namespace tovimar
