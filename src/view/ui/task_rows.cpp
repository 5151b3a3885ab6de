/*
 * Turns background tasks and history entries into row and card widgets, each a snapshot of the
 * moment it is built. The render functions read the task or entry once, hand its texts, percent
 * and colours to child widgets and keep no link to it, so a later change shows only when the
 * caller builds the row again. Small helpers shared by the card and the rows make the labels, bars
 * and Cancel buttons. Children belong to their row or card, which belongs to the parent passed in.
 * The only way back is a Cancel button, which passes the task's id to the caller's callback.
 */
#include "view/ui/task_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "view/model/task_row_model.h"

namespace tovimar {

namespace {

// Joins the prefix and the decimal id, so "bg-task-" and 7 give "bg-task-7". The prefix is read as
// Latin-1.
QString id_of(const char* prefix, uint64_t id) {
    return QString::fromLatin1(prefix) + QString::number(id);
}

CutLine* line(const std::string& text, qreal px, PaletteToken colour, QWidget* parent,
              bool semibold = false) {
    auto* label = new CutLine(qs(text), parent->font().family(), px, colour, parent);
    if (semibold) {
        // Starts from the label's own font so that only the weight changes and its family and size
        // stay.
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

QLabel* icon_label(const QPixmap& pixmap, int px, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    // The fixed size keeps a layout from stretching or squeezing the icon.
    label->setFixedSize(px, px);
    return label;
}

KitButton* cancel_button(const char* prefix, const BackgroundTask& task, int icon_px,
                         const CancelTask& cancel, QWidget* parent) {
    auto* button = new KitButton(qs(tovimar::tr("Cancel")), ButtonStyle::ghost, ButtonSize::extra_small,
                                 parent);
    button->setObjectName(id_of(prefix, task.id));
    show_stroke_icon(button, StrokeIcon::cross, icon_px, PaletteToken::Muted);
    const uint64_t id = task.id;
    // The lambda holds copies of the callback and the id, since the references passed in may be
    // gone by the time of a click. With the button as context, the connection ends when the button
    // is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [cancel, id] {
        // Calling an empty std::function throws, so without a callback the button does nothing.
        if (cancel) cancel(id);
    });
    return button;
}

std::string kind_and_title(const BackgroundTask& task) {
    return task.kind_label + " " + task.title;
}

// The fill colour is looked up once, here, while TaskBar::paintEvent looks up the track colour on
// each paint.
TaskBar* bar_of(const BackgroundTask& task, QWidget* parent) {
    return new TaskBar(task_row_percent(task), palette_qcolor(task_bar_fill(task)), parent);
}

// A rounded card in the raised colour with a border.
class Card : public QWidget {
public:
    Card(int radius, QWidget* parent) : QWidget(parent), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A 1 px pen is centred on its path, so the half pixel inset keeps the whole border inside
        // the widget. At a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to
        // 1 and 99 to 100.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        painter.fillPath(path, palette_qcolor(PaletteToken::Raised));
        painter.setPen(QPen(palette_qcolor(PaletteToken::Border), 1));
        painter.drawPath(path);
    }

private:
    int radius_;
};

}  // namespace

TaskBar::TaskBar(uint64_t percent, QColor fill, QWidget* parent)
    : QWidget(parent), percent_(percent), fill_(std::move(fill)) {
    // The 2 px corner radius used in paintEvent is half this height, which makes the ends of the
    // bar round.
    setFixedHeight(4);
    setMinimumWidth(8);
}

void TaskBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(track, palette_qcolor(PaletteToken::Border));
    // The fill is a plain rectangle; this clip gives it the track's round ends and cuts off what a
    // percent above 100 would draw beyond them.
    painter.setClipPath(track);
    // Computed in floating point, so fractions of a pixel survive: a bar 50 wide at 33 percent is
    // filled for 16.5.
    painter.fillRect(QRectF(0, 0, width() * static_cast<double>(percent_) / 100.0, height()),
                     fill_);
}

StrokeIcon task_kind_stroke_icon(std::string_view kind_word) {
    switch (task_kind_icon(kind_word)) {
        case TaskKindIcon::archive:
            return StrokeIcon::archive_box;
        case TaskKindIcon::trash:
            return StrokeIcon::trash;
        case TaskKindIcon::move:
            return StrokeIcon::move_arrow;
        // Leaves the switch for the final return, which also serves a value outside the listed
        // ones.
        case TaskKindIcon::generic:
            break;
    }
    return StrokeIcon::task;
}

QPixmap history_icon(const HistoryEntry& entry, int px, qreal device_ratio) {
    // Only the detail decides: an undone entry without one still gets the check.
    return entry.detail.empty()
               ? stroke_icon(StrokeIcon::check_circle, px, palette_qcolor(PaletteToken::Ok),
                             device_ratio)
               : stroke_icon(StrokeIcon::warning, px, palette_qcolor(PaletteToken::Warn),
                             device_ratio);
}

QWidget* render_task_card(const BackgroundTask& task, const CancelTask& cancel, QWidget* parent) {
    auto* card = new Card(8, parent);
    card->setObjectName(id_of("bg-task-", task.id));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // The stretch of 1 gives the title the spare width and pushes the percent and Cancel to the
    // right edge.
    top->addWidget(line(kind_and_title(task), 12.5, PaletteToken::Text, card, true), 1);
    top->addWidget(line(std::to_string(task_row_percent(task)) + "%", 11.5, PaletteToken::Muted,
                        card));
    if (task.state == TaskState::Running) {
        top->addWidget(cancel_button("bg-cancel-", task, 12, cancel, card));
    }
    // The top layout was made without a parent; the column takes ownership of it here.
    column->addLayout(top);
    column->addWidget(bar_of(task, card));
    column->addWidget(line(std::string(task_state_label(task)) + " · " + task.detail, 11.5,
                           PaletteToken::Muted, card));
    // Tests whether output is present, not whether it has text: an empty string still gets a box.
    if (task.output) {
        auto* output = new QPlainTextEdit(qs(*task.output), card);
        output->setReadOnly(true);
        output->setMaximumHeight(64);
        output->setProperty("kitRole", "card-box");
        QFont small(QString::fromLatin1(kit_mono_family));
        small.setPixelSize(11);
        output->setFont(small);
        column->addWidget(output);
    }
    return card;
}

QWidget* render_bottom_task_row(const BackgroundTask& task, const CancelTask& cancel,
                                QWidget* parent) {
    auto* row_widget = new QWidget(parent);
    row_widget->setObjectName(id_of("bd-task-", task.id));
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(10);
    row->addWidget(icon_label(stroke_icon(task_kind_stroke_icon(task.kind_label), 14,
                                          palette_qcolor(PaletteToken::Muted),
                                          row_widget->devicePixelRatioF()),
                              14, row_widget));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(line(kind_and_title(task), 12.5, PaletteToken::Text, row_widget, true));
    names->addWidget(line(task.detail, 11.5, PaletteToken::Muted, row_widget));
    row->addLayout(names, 1);
    auto* progress_box = new QWidget(row_widget);
    // This width and the status label's 80 stay the same from row to row whatever the texts, and
    // the names take the space left over.
    progress_box->setFixedWidth(160);
    auto* progress = new QVBoxLayout(progress_box);
    // Without this the layout's default margins would make the bar narrower than the 160 px box.
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(3);
    progress->addWidget(bar_of(task, progress_box));
    progress->addWidget(line(std::to_string(task_row_percent(task)) + "% · " +
                                 std::string(task_state_label(task)),
                             11.5, PaletteToken::Muted, progress_box));
    row->addWidget(progress_box);
    CutLine* status = line(task.status, 11.5, PaletteToken::Muted, row_widget);
    status->setFixedWidth(80);
    row->addWidget(status);
    if (task.state == TaskState::Running) {
        row->addWidget(cancel_button("bd-cancel-", task, 14, cancel, row_widget));
    }
    return row_widget;
}

QWidget* render_history_row(const HistoryEntry& entry, QWidget* parent) {
    auto* row_widget = new QWidget(parent);
    row_widget->setObjectName(id_of("bd-log-", entry.id));
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(10);
    row->addWidget(icon_label(history_icon(entry, 14, row_widget->devicePixelRatioF()), 14,
                              row_widget));
    CutLine* title = line(entry.title, 12.5, entry.undone ? PaletteToken::Muted : PaletteToken::Text,
                          row_widget);
    title->setObjectName(id_of("bd-log-title-", entry.id));
    row->addWidget(title, 1);
    // Title and detail both have stretch 1 and share the spare width; with no detail the title has
    // it alone.
    if (!entry.detail.empty()) row->addWidget(line(entry.detail, 11.5, PaletteToken::Muted, row_widget), 1);
    auto* time = new CutLine(qs(entry.time_text), QString::fromLatin1(kit_mono_family), 11,
                             PaletteToken::Muted, row_widget);
    // Holds the time at its full text width, so a narrow row takes space from the title and detail
    // instead.
    time->setMinimumWidth(time->sizeHint().width());
    row->addWidget(time);
    return row_widget;
}

}  // namespace tovimar
