/*
 * A list view whose model holds the rows and the highlighted index, and whose delegate reads both
 * straight from the model to paint. set_rows is where content, highlight, height and scroll
 * position change, in that order. A left press is only reported through row_pressed; the highlight
 * stays put until the owner calls set_rows again.
 */
#include "kit/choice_list.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "kit/kit_colors.h"
#include "kit/truncate.h"

namespace tovimar {

void set_up_painted_list(QListView& list) {
    list.setFocusPolicy(Qt::NoFocus);
    // Lets the view measure one row and reuse the result, so every row of a list set up here must
    // have the same height.
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setFrameShape(QFrame::NoFrame);
    list.setMouseTracking(true);
    list.viewport()->setAutoFillBackground(false);
    list.setStyleSheet("QListView { background: transparent; border: none; }");
}

// The highlight is a plain field outside the model's data: changing it sends no signal, so whoever
// sets it must also repaint the view.
class ChoiceModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent) const override {
        // Rows themselves have no children, which keeps the model a flat list.
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() >= static_cast<int>(rows.size())) return {};
        return rows[static_cast<size_t>(index.row())].label;
    }
    void replace(std::vector<ChoiceRow> next) {
        // The reset must bracket the swap, so that the view drops the indexes it holds into the
        // old rows.
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

    std::vector<ChoiceRow> rows;
    size_t highlighted = 0;
};

namespace {

constexpr int kPad = 12;

class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(const ChoiceModel* model, int row_height, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), row_height_(row_height) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Only the height counts; a zero width keeps long labels from widening the content, as
        // they are cut to the row when painted.
        return {0, row_height_};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const size_t i = static_cast<size_t>(index.row());
        if (i >= model_->rows.size()) return;
        const ChoiceRow& row = model_->rows[i];
        // The clamp is made here as the stored highlight may lie past the end: index 7 among 3
        // rows lights row 2. The check above has ruled out an empty list, so size() - 1 cannot
        // wrap.
        const bool lit = i == std::min(model_->highlighted, model_->rows.size() - 1);
        painter->save();
        if (lit) {
            painter->fillRect(option.rect, palette_qcolor(PaletteToken::Sel));
        } else if (option.state.testFlag(QStyle::State_MouseOver)) {
            painter->fillRect(option.rect, palette_qcolor(PaletteToken::Hover));
        }
        const QRect inner = option.rect.adjusted(kPad, 0, -kPad, 0);
        int label_right = inner.right();
        if (!row.hint.isEmpty()) {
            QFont small = option.font;
            small.setPixelSize(12);
            painter->setFont(small);
            painter->setPen(palette_qcolor(PaletteToken::Muted));
            // In a row 200 px wide, the inner area spans 12 to 187. A hint advancing 40 px gets
            // 41, one spare against rounding, and covers 147 to 187; the label then ends at 138,
            // leaving an 8 px gap. The + 1 terms are there because QRect::right() is the last
            // pixel inside.
            const int width = QFontMetrics(small).horizontalAdvance(row.hint) + 1;
            painter->drawText(QRect(inner.right() - width + 1, inner.top(), width, inner.height()),
                              Qt::AlignVCenter | Qt::AlignRight, row.hint);
            label_right -= width + 8;
        }
        painter->setFont(option.font);
        painter->setPen(palette_qcolor(PaletteToken::Text));
        // A hint wider than the row would leave a negative width, hence the floor at zero.
        const QRect label(inner.left(), inner.top(), std::max(0, label_right - inner.left() + 1),
                          inner.height());
        div_truncate(*painter, label, Qt::AlignVCenter | Qt::AlignLeft, row.label);
        painter->restore();
    }

private:
    const ChoiceModel* model_;
    int row_height_;
};

}  // namespace

ChoiceList::ChoiceList(const QString& id, int row_height, int max_height, QWidget* parent)
    : QListView(parent), model_(new ChoiceModel(this)), row_height_(row_height),
      max_height_(max_height) {
    setObjectName(id);
    setModel(model_);
    setItemDelegate(new ChoiceDelegate(model_, row_height, this));
    set_up_painted_list(*this);
    // Takes no room until set_rows brings the first rows.
    setFixedHeight(0);
}

void ChoiceList::set_rows(std::vector<ChoiceRow> rows, size_t highlighted) {
    // Equal rows skip the model reset, so moving only the highlight costs a repaint and a scroll.
    // After this line `rows` may have been moved from, so the count below is read from the model.
    if (rows != model_->rows) model_->replace(std::move(rows));
    model_->highlighted = highlighted;
    viewport()->update();
    const size_t count = model_->rows.size();
    // With rows of 28 px and a limit of 100, three rows give 84 and five give 100, after which the
    // list scrolls. No rows give 0.
    setFixedHeight(std::min(max_height_, static_cast<int>(count) * row_height_));
    if (count > 0) scrollTo(model_->index(static_cast<int>(std::min(highlighted, count - 1))));
}

size_t ChoiceList::row_count() const { return model_->rows.size(); }

QRect ChoiceList::row_rect(size_t row) const {
    return visualRect(model_->index(static_cast<int>(row)));
}

void ChoiceList::mousePressEvent(QMouseEvent* event) {
    // The base handler is not called for any button, so the view's own press handling does not
    // run. A press below the last row has no valid index and reports nothing.
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) emit row_pressed(static_cast<size_t>(index.row()));
}

}  // namespace tovimar
