/*
 * Shows running tasks or history in a floating card that is drawn from the workspace state. Clicks
 * change nothing in the card directly: they edit the state through StoryWorkspace::update(), and
 * sync(), connected to the workspace's refreshed signal, reads the result back. sync() shows or
 * hides the card, updates the tabs, rebuilds the rows only when a text key of their content
 * differs from the last one, and then places the card. Placement is also repeated when the parent
 * is resized, without touching the rows.
 */
#include "view/ui/activity_popover.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/activity_tab_button.h"
#include "kit/icon_button.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "view/model/activity_actions.h"
#include "view/model/activity_popover_model.h"
#include "view/model/task_row_model.h"
#include "view/ui/task_rows.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/undo_commands.h"

namespace tovimar {

namespace {

constexpr char kPopoverId[] = "activity-popover";
constexpr int kPad = 7;  // 0.5 rem

KitButton* header_button(const char* id, const char* label, QWidget* parent) {
    auto* button = new KitButton(qs(tovimar::tr(label)), ButtonStyle::ghost, ButtonSize::extra_small, parent);
    button->setObjectName(id);
    return button;
}

// The 1 px line under the header and under the tabs, in the palette's border colour.
class Rule : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), palette_qcolor(PaletteToken::Border));
    }
};

QLabel* empty_line(const char* key, QWidget* parent) {
    auto* label = new QLabel(qs(tovimar::tr(key)), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(0, 14, 0, 14);  // 1 rem
    QFont small = label->font();
    small.setPixelSize(11);  // 0.75 rem
    label->setFont(small);
    follow_theme_role(label, PaletteToken::Muted);
    return label;
}

// What the body shows, so a refresh that changes nothing in it builds nothing.
std::string body_key(const WorkspaceState& state, int64_t today) {
    // The tab and the language column lead the key, so switching either one rebuilds the body even
    // if both tabs would be empty.
    std::string key = std::to_string(state.activity_tab) + "|" +
                      std::to_string(current_language_column()) + "\n";
    if (state.activity_tab == 0) {
        for (const BackgroundTask* task : running_tasks(state.activity.tasks())) {
            const BackgroundTask& t = *task;
            // A task without output contributes "\x01", which keeps it distinct from one whose
            // output is present but empty.
            key += std::to_string(t.id) + "|" + std::to_string(static_cast<int>(t.state)) + "|" +
                   std::to_string(task_row_percent(t)) + "|" + t.kind_label + "|" + t.title + "|" +
                   t.detail + "|" + t.status + "|" + t.output.value_or("\x01") + "\n";
        }
        return key;
    }
    // Uses the same inputs as add_history(), so the key follows the lines that would be drawn. The
    // "u" and "r" marks matter because the undo stacks can move while the entries stay the same,
    // and the buttons must then be rebuilt.
    for (const HistoryLine& line :
         history_lines(state.notes.history(), state.undo_stacks, today)) {
        key += std::to_string(line.entry->id) + "|" +
               (line.day_header ? line.day_header->text : std::string()) + "|" +
               line.title + "|" + line.entry->detail + "|" + line.entry->time_text + "|" +
               (line.undo ? "u" : "") + (line.redo ? "r" : "") + "\n";
    }
    return key;
}

int64_t local_today() { return local_stamp(note_now().unix_seconds).day; }

}  // namespace

// Builds the fixed frame once: header, tab strip and an empty scroll area. The rows are first
// filled by the sync() that finds the popover open.
ActivityPopover::ActivityPopover(StoryWorkspace* workspace, QWidget* parent)
    : OverlayPanel(kPopoverId, 10, parent), workspace_(workspace) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    head_ = new QWidget(this);
    head_->setObjectName("ac-head");
    head_->setFixedHeight(44);
    // Makes the header the drag handle; its events arrive in eventFilter().
    head_->installEventFilter(this);
    auto* head = new QHBoxLayout(head_);
    head->setContentsMargins(14, 0, kPad, 0);
    head->setSpacing(6);
    // The qualified name is needed in this class, where a plain tr would find QObject::tr instead.
    auto* title = new QLabel(qs(tovimar::tr("Activity")), head_);
    QFont strong = title->font();
    strong.setPixelSize(13);
    strong.setWeight(QFont::DemiBold);
    title->setFont(strong);
    follow_theme_role(title, PaletteToken::Text);
    head->addWidget(title);
    head->addStretch(1);
    KitButton* cancel_all = header_button("ac-cancel-all", "Cancel all", head_);
    clear_history_ = header_button("ac-clear-history", "Clear history", head_);
    auto* open_bottom = new IconButton("ac-open-bottom", StrokeIcon::panel_bottom, 22, 14,
                                       PaletteToken::Muted, head_);
    open_bottom->setToolTip(qs(tovimar::tr("Open in bottom dock")));
    auto* close = new IconButton("ac-close", StrokeIcon::cross, 22, 14, PaletteToken::Muted, head_);
    // The element type is spelled out because the buttons have different classes and a braced list
    // could not deduce a common one.
    for (QWidget* item : std::initializer_list<QWidget*>{cancel_all, clear_history_, open_bottom,
                                                         close}) {
        head->addWidget(item);
    }
    column->addWidget(head_);
    column->addWidget(new Rule(this));

    auto* strip = new QWidget(this);
    strip->setFixedHeight(36);
    auto* tabs = new QHBoxLayout(strip);
    tabs->setContentsMargins(10, 0, 10, 0);
    tabs->setSpacing(4);  // 0.25 rem
    for (int i = 0; i < 2; ++i) {
        tabs_[i] = new ActivityTabButton(i, strip);
        tabs->addWidget(tabs_[i]);
    }
    tabs_[1]->set_label(qs(tovimar::tr("History")));
    tabs->addStretch(1);
    column->addWidget(strip);
    column->addWidget(new Rule(this));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("activity-body");
    scroll_->setProperty("kitRole", "card-box");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(kPad, kPad, kPad, kPad);
    rows_->setSpacing(6);
    scroll_->setWidget(content_);
    column->addWidget(scroll_);

    // The handlers hold a guarded pointer, so a click after the workspace is destroyed does
    // nothing instead of using a dangling pointer.
    QPointer<StoryWorkspace> source(workspace);
    const auto act = [source](std::function<void(WorkspaceState&)> change) {
        if (source) source->update(change);
    };
    connect(cancel_all, &QAbstractButton::clicked, this,
            [act] { act([](WorkspaceState& s) { cancel_all_tasks(s, note_now()); }); });
    connect(clear_history_, &QAbstractButton::clicked, this,
            [act] { act([](WorkspaceState& s) { clear_finished_history(s, note_now()); }); });
    connect(open_bottom, &QAbstractButton::clicked, this, [act] { act(defer_layout_change); });
    connect(close, &QAbstractButton::clicked, this,
            [act] { act([](WorkspaceState& s) { s.activity_open = false; }); });
    // Switches on press rather than on click. The handler sets only the state; the selected look
    // and the body follow in sync().
    for (uint8_t i = 0; i < 2; ++i) {
        connect(tabs_[i], &QAbstractButton::pressed, this,
                [act, i] { act([i](WorkspaceState& s) { s.activity_tab = i; }); });
    }
    // The card is anchored to the parent's bottom right corner, so it has to hear of the parent's
    // resizes.
    if (parent) parent->installEventFilter(this);
    hide();
}

void ActivityPopover::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    // Closing keeps the rows and shown_key_, so reopening with the same content shows them again
    // without a rebuild.
    if (!state.activity_open) {
        hide();
        return;
    }
    // The labels and the selection are set outside the key check, so they are refreshed even when
    // the body stays as it is.
    tabs_[0]->set_label(qs(running_tab_label(state.activity.tasks())));
    for (int i = 0; i < 2; ++i) tabs_[i]->set_selected(state.activity_tab == i);
    clear_history_->setVisible(state.activity_tab == 1);
    std::string key = body_key(state, local_today());
    // shown_key_ starts empty while a real key has at least its first line, so the first opening
    // builds the body.
    if (key != shown_key_) {
        shown_key_ = std::move(key);
        rebuild_body(state);
    }
    // Runs even when the rows are unchanged, because a drag can alter the stored offset without
    // altering the key. It also comes before show(), so the card does not appear at an old
    // position first.
    place();
    // Stacking is touched only when the card goes from hidden to shown; later refreshes leave the
    // order alone.
    if (isHidden()) {
        show();
        raise();
        // Dialogs and popups stay above the popover; toasts come after it.
        workspace_->overlays()->restack();
        if (QWidget* toasts = parentWidget()->findChild<QWidget*>("toast-stack")) {
            if (toasts->isVisible()) toasts->raise();
        }
    }
}

void ActivityPopover::rebuild_body(const WorkspaceState& state) {
    ++builds_;
    // A fresh content widget: the old rows go with it in one deletion.
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(kPad, kPad, kPad, kPad);
    // Task cards stand 6 px apart, while history rows have a fixed height and touch each other.
    rows_->setSpacing(state.activity_tab == 0 ? 6 : 0);
    if (state.activity_tab == 0) {
        add_running(state);
    } else {
        add_history(state);
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    rows_->addStretch(1);
    scroll_->setWidget(content_);  // deletes the previous one
    // Measured once all rows are in. fit_body() reuses this value when only the window or the
    // offset changes.
    body_wanted_ = content_->sizeHint().height();
    fit_body();
}

void ActivityPopover::fit_body() {
    QWidget* host = parentWidget();
    if (!host || !workspace_) return;
    const OverlayOffset offset =
        overlay_drag_offset(workspace_->state().overlay_moves, kPopoverId);
    // The header, the tab strip, their rules and the card's border, and a margin at the top.
    const int chrome = head_->height() + 36 + 2 + 2 + kPad;
    // With the 44 px header, chrome is 44 + 36 + 2 + 2 + 7 = 91. In a 600 px high parent an
    // undragged card leaves 600 - 36 - 91 = 473 for the body; dragged up by 100 (offset.y = -100)
    // it leaves 373.
    const int room = host->height() - (kBottom - static_cast<int>(offset.y)) - chrome;
    scroll_->setFixedHeight(activity_body_height(body_wanted_, room));
}

void ActivityPopover::add_running(const WorkspaceState& state) {
    const std::vector<const BackgroundTask*> running = running_tasks(state.activity.tasks());
    if (running.empty()) {
        rows_->addWidget(empty_line("No running tasks", content_));
        return;
    }
    QPointer<StoryWorkspace> source = workspace_;
    // The callback keeps the task's id, not its pointer: the click comes later, when the task list
    // may have changed.
    const CancelTask cancel = [source](uint64_t id) {
        if (source) source->update([id](WorkspaceState& s) { s.activity.cancel_task(id); });
    };
    for (const BackgroundTask* task : running) {
        rows_->addWidget(render_task_card(*task, cancel, content_));
    }
}

void ActivityPopover::add_history(const WorkspaceState& state) {
    const std::vector<HistoryLine> lines =
        history_lines(state.notes.history(), state.undo_stacks, local_today());
    if (lines.empty()) {
        rows_->addWidget(empty_line("No history yet", content_));
        return;
    }
    QPointer<StoryWorkspace> source = workspace_;
    const qreal ratio = devicePixelRatioF();
    // A line that carries a day header puts it above its own row, so the order of `lines` alone
    // decides the grouping.
    for (const HistoryLine& line : lines) {
        if (line.day_header) {
            auto* header = new CutLine(qs(line.day_header->text), font().family(), 11,
                                       PaletteToken::Faint, content_);
            header->setObjectName("ac-day-" + QString::number(line.day_header->days_ago));
            header->setContentsMargins(6, 7, 6, 4);
            rows_->addWidget(header);
        }
        const HistoryEntry& entry = *line.entry;
        auto* row_widget = new QWidget(content_);
        row_widget->setObjectName("op-evt-" + QString::number(entry.id));
        // The height is the same with or without the detail line below the title.
        row_widget->setFixedHeight(44);
        auto* row = new QHBoxLayout(row_widget);
        row->setContentsMargins(6, 0, 6, 0);
        row->setSpacing(10);
        auto* icon = new QLabel(row_widget);
        icon->setPixmap(history_icon(entry, 14, ratio));
        icon->setFixedSize(14, 14);
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* title =
            new CutLine(qs(line.title), font().family(), 12.5,
                        line.muted ? PaletteToken::Muted : PaletteToken::Text, row_widget);
        title->setObjectName("op-title-" + QString::number(entry.id));
        QFont medium = title->font();
        medium.setWeight(QFont::Medium);
        title->setFont(medium);
        texts->addWidget(title);
        if (!entry.detail.empty()) {
            texts->addWidget(new CutLine(qs(entry.detail), font().family(), 11, PaletteToken::Muted,
                                         row_widget));
        }
        // The stretch factor gives the texts all the width that the icon, the buttons and the time
        // leave over.
        row->addLayout(texts, 1);
        // Captures by reference, which holds only because it is called within this iteration. The
        // click handler inside outlives the loop and therefore copies `source` and `redo`.
        const auto add_button = [&](const char* prefix, const char* label, bool redo) {
            auto* button = new KitButton(qs(tovimar::tr(label)), ButtonStyle::ghost,
                                         ButtonSize::extra_small, row_widget);
            button->setObjectName(prefix + QString::number(entry.id));
            connect(button, &QAbstractButton::clicked, this, [source, redo] {
                if (!source) return;
                // No entry id is passed: the click acts on the state as it is then, not on the
                // entry this row was built from. The row only decides whether the button is there.
                source->update([redo](WorkspaceState& s) {
                    if (redo) {
                        redo_last_operation(s, note_now());
                    } else {
                        undo_last_operation(s, note_now());
                    }
                });
            });
            row->addWidget(button);
        };
        if (line.undo) add_button("op-undo-", "Undo", false);
        if (line.redo) add_button("op-redo-", "Redo", true);
        auto* time = new CutLine(qs(entry.time_text), QString::fromLatin1(kit_mono_family), 11,
                                 PaletteToken::Faint, row_widget);
        // Keeps the layout from squeezing the time below its full text width when the title is
        // long.
        time->setMinimumWidth(time->sizeHint().width());
        row->addWidget(time);
        rows_->addWidget(row_widget);
    }
}

// The order matters: fit_body() sets the body's height, adjustSize() takes it over into the card,
// and only then are width() and height() right for the move. In a 1200 x 800 parent an undragged
// card with a 400 px body is 484 px high and lands at x = 1200 - 8 - 380 = 812, y = 800 - 36 - 484
// = 280. A positive offset moves it right and down.
void ActivityPopover::place() {
    QWidget* host = parentWidget();
    if (!host || !workspace_) return;
    fit_body();
    adjustSize();
    const OverlayOffset offset =
        overlay_drag_offset(workspace_->state().overlay_moves, kPopoverId);
    const int right = kRight - static_cast<int>(offset.x);
    const int bottom = kBottom - static_cast<int>(offset.y);
    move(host->width() - right - width(), host->height() - bottom - height());
}

// Returns false in each case, so the header and the parent still handle their own events. Resizes
// are skipped while hidden, since sync() places the card before showing it.
bool ActivityPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == head_) {
        begin_overlay_drag(workspace_, head_, event, kPopoverId);
    } else if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return false;
}

// The popover is a child of the workspace's view, which deletes it. As the receiver of the
// connection it also ends that connection when it goes. It stays hidden until a refresh finds
// `activity_open` set.
void install_activity_popover(StoryWorkspace& workspace) {
    auto* popover = new ActivityPopover(&workspace, workspace.view());
    QObject::connect(&workspace, &StoryWorkspace::refreshed, popover, &ActivityPopover::sync);
}

}  // namespace tovimar
