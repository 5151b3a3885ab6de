/*
 * Draws and places the header of a details list and reports clicks as signals, without changing
 * the pane. Cells and separators call function members, which the constructor ties to signals that
 * carry the column number. sync() copies titles, visible columns and the mode button from the pane
 * into the child widgets, then relayout() places them from the right edge. A resize runs
 * relayout() alone, so a change of the pane's settings shows only after sync().
 */
#include "pane/ui/column_header_view.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "kit/applied_palette.h"
#include "kit/kit_colors.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "pane/column_header.h"
#include "pane/pane_metrics.h"

namespace tovimar {

// A title: its text (left or right aligned) and a click that sorts.
class HeaderCell : public QWidget {
public:
    HeaderCell(const QString& id, bool right_aligned, QWidget* parent)
        : QWidget(parent), right_aligned_(right_aligned) {
        setObjectName(id);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> on_click;
    void set_text(const QString& text) {
        // sync() sets every title each time, so an unchanged one must not cost a repaint.
        if (text_ == text) return;
        text_ = text;
        update();
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette_qcolor(PaletteToken::Muted));
        const QRect inner = rect().adjusted(0, 0, right_aligned_ ? -4 : 0, 0);
        div_truncate(painter, inner,
                     Qt::AlignVCenter | (right_aligned_ ? Qt::AlignRight : Qt::AlignLeft), text_);
    }
    // Accepting the press makes this cell the mouse grabber, so the release comes here too; an
    // ignored press would go on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The grabber gets the release wherever the pointer is, so the position is checked:
        // dragging off the title before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            on_click) {
            on_click();
        }
    }

private:
    bool right_aligned_;
    QString text_;
};

// A 6 px handle with a 1 px line; a press starts a resize, a double click
// restores the width.
class HeaderSeparator : public QWidget {
public:
    HeaderSeparator(const QString& id, QWidget* parent) : QWidget(parent) {
        setObjectName(id);
        setCursor(Qt::SizeHorCursor);
    }
    std::function<void(float x)> on_press;
    std::function<void()> on_double_click;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(width() / 2, 0, 1, height()), palette_qcolor(PaletteToken::Border));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // The x is in window coordinates, because the separator itself moves as its column is
        // resized and a local x would move with it.
        if (event->button() == Qt::LeftButton && on_press)
            on_press(float(event->scenePosition().x()));
    }
    // Qt delivers press, release, double click, release. So on_press has already run once when
    // this is called, and the second press comes here instead of there.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        if (event->button() == Qt::LeftButton && on_double_click) on_double_click();
    }
};

namespace {

// Indexed by column number, so the order must follow the column constants.
const char* const kCellSuffix[4] = {"-col-name", "-col-size", "-col-mtime", "-col-kind"};

}  // namespace

ColumnHeaderView::ColumnHeaderView(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), view_mode_(new QToolButton(this)) {
    const QString id = QString::fromStdString(pane_->id);
    setObjectName("cols-" + id);
    setFixedHeight(28);
    for (size_t column = 0; column < cells_.size(); ++column) {
        cells_[column] = new HeaderCell(id + kCellSuffix[column], column != kNameColumn, this);
        cells_[column]->on_click = [this, column] { emit title_clicked(column); };
    }
    // Separator i belongs to column i + 1: separator 0 reports column 1 and separator 1 reports
    // column 2. The first and last columns have none.
    for (size_t i = 0; i < separators_.size(); ++i) {
        const size_t column = i + 1;
        separators_[i] = new HeaderSeparator(QStringLiteral("%1-sep-%2").arg(id).arg(column), this);
        separators_[i]->on_press = [this, column](float x) { emit separator_pressed(column, x); };
        separators_[i]->on_double_click = [this, column] { emit separator_double_clicked(column); };
    }
    view_mode_->setObjectName("view-mode-" + id);
    view_mode_->setProperty("kitRole", "kit-flat");
    view_mode_->setAutoRaise(true);
    view_mode_->setFixedSize(24, 24);
    view_mode_->setIconSize(QSize(16, 16));
    view_mode_->setFocusPolicy(Qt::NoFocus);
    // The button owns the effect. sync() casts it back to this type without a check, so another
    // kind of effect must not replace it.
    view_mode_->setGraphicsEffect(new QGraphicsOpacityEffect(view_mode_));
    connect(view_mode_, &QToolButton::clicked, this, [this] { emit view_mode_clicked(); });
}

void ColumnHeaderView::sync(const QFont& list_font, float rem) {
    QFont header_font = list_font;
    // Three quarters of `rem`, so 16 gives 12 px. The lower bound is there because Qt refuses a
    // pixel size of 0 or less.
    header_font.setPixelSize(std::max(1, int(std::lround(0.75 * rem))));
    if (font() != header_font) setFont(header_font);
    const PaneViewSettings& view = pane_->view;
    for (size_t column = 0; column < cells_.size(); ++column) {
        cells_[column]->set_text(QString::fromStdString(column_title(view, column)));
    }
    cells_[kModifiedColumn]->setVisible(view.show_modified_column);
    // This separator resizes Modified and goes with it; separator 0 stays, as Size is not hidden
    // here.
    separators_[1]->setVisible(view.show_modified_column);
    cells_[kTypeColumn]->setVisible(view.show_type_column);

    const ViewModeButton button = view_mode_button(*pane_);
    // The icon is drawn with the present text colour and pixel ratio, so it takes on a new theme
    // or screen scale only at the next sync().
    view_mode_->setIcon(QIcon(
        stroke_icon(button.shows_tree_icon ? StrokeIcon::folder_tree : StrokeIcon::bullet_list, 16,
                    palette_qcolor(PaletteToken::Text), devicePixelRatioF())));
    view_mode_->setToolTip(QString::fromStdString(button.tooltip));
    view_mode_->setEnabled(button.enabled);
    static_cast<QGraphicsOpacityEffect*>(view_mode_->graphicsEffect())
        ->setOpacity(button.enabled ? 1.0 : 0.4);
    // Hiding a child does not move its neighbours, so they are placed again to close or open the
    // gap.
    relayout();
    update();
}

void ColumnHeaderView::relayout() {
    const PaneViewSettings& view = pane_->view;
    // A stored width below the minimum is raised only for the layout; the setting itself stays as
    // it is.
    const auto width_of = [&](size_t column) {
        return int(std::lround(std::max(view.column_widths[column], kMinColumnWidth)));
    };
    const int h = height();
    // `right` is the left edge of what has been placed so far. At a width of 400 it starts at 396,
    // the button takes 370 to 394, and the columns end at 366.
    int right = width() - 4;
    view_mode_->move(right - 28 + 2, (h - view_mode_->height()) / 2);
    right -= 28 + 2;
    // From the right: Type, sep 2, Modified, sep 1, Size; Name takes what is
    // left.
    if (view.show_type_column) {
        right -= width_of(kTypeColumn);
        cells_[kTypeColumn]->setGeometry(right, 0, width_of(kTypeColumn), h);
    }
    if (view.show_modified_column) {
        right -= 6;
        separators_[1]->setGeometry(right, 0, 6, h);
        right -= width_of(kModifiedColumn);
        cells_[kModifiedColumn]->setGeometry(right, 0, width_of(kModifiedColumn), h);
    }
    right -= 6;
    separators_[0]->setGeometry(right, 0, 6, h);
    right -= width_of(kSizeColumn);
    cells_[kSizeColumn]->setGeometry(right, 0, width_of(kSizeColumn), h);
    right -= 6;
    // Name starts at 4, so it gets `right` less 4, but not less than its minimum.
    const int name_w = std::max(right - 4, int(name_column_min_width(view)));
    cells_[kNameColumn]->setGeometry(4, 0, name_w, h);
    // True only when the minimum won. With `right` at 50 and a minimum of 80, Name ends at 84 and
    // Size moves to 90. The moves keep the sizes set above, and go from left to right in the order
    // the columns are shown.
    if (4 + name_w > right) {
        // The Name column keeps its minimum; the fixed columns move right and clip.
        int x = 4 + name_w + 6;
        cells_[kSizeColumn]->move(x, 0);
        x += width_of(kSizeColumn);
        separators_[0]->move(x, 0);
        x += 6;
        if (view.show_modified_column) {
            cells_[kModifiedColumn]->move(x, 0);
            x += width_of(kModifiedColumn);
            separators_[1]->move(x, 0);
            x += 6;
        }
        if (view.show_type_column) cells_[kTypeColumn]->move(x, 0);
    }
}

void ColumnHeaderView::resizeEvent(QResizeEvent*) { relayout(); }

void ColumnHeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette_qcolor(PaletteToken::Border));
}

}  // namespace tovimar
