/*
 * Builds the tabbed panel of the bottom dock and keeps it in step with the workspace state. The
 * workspace's refreshed signal, a tab press and the panel's own show event all end in sync, which
 * updates the running badge and picks one page of the stack: the empty text, the search hits or
 * the rows. Task and history rows are built anew only when a text key of what they show differs
 * from the last one. Cancelling a task and collapsing the dock go back through the workspace's
 * update, so no widget here holds state of its own beyond the active tab.
 */
#include "view/ui/bottom_dock_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/translation.h"
#include "kit/dock_area.h"
#include "kit/font_px.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/pill_label.h"
#include "kit/qt_text.h"
#include "kit/theme_follow.h"
#include "kit/truncate.h"
#include "view/model/task_row_model.h"
#include "view/ui/search_hits_list.h"
#include "view/ui/task_rows.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// A tab of the header: 24 px high, 5 px corners, a 14 px icon and the label at 12 px; the
// active one highlighted, the others muted with a hover colour.
class BottomTab : public QAbstractButton {
public:
    BottomTab(int index, StrokeIcon icon, const QString& label, QWidget* parent)
        : QAbstractButton(parent), icon_(icon) {
        setObjectName("bd-tab-" + QString::number(index));
        setText(label);
        setFixedHeight(24);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        // The font must be set before the margin below is measured, or the label's width would be
        // taken at the inherited size.
        QFont small = font();
        small.setPixelSize(12);
        setFont(small);
        auto* row = new QHBoxLayout(this);
        // The label is painted, not laid out, so the left margin keeps its place: 28 px for the
        // icon and its gaps (8 + 14 + 6) plus the text. A label 40 px wide gives a margin of 68,
        // where a badge then starts.
        row->setContentsMargins(28 + fontMetrics().horizontalAdvance(label), 0, 8, 0);
        row->setSpacing(0);
    }
    void set_active(bool active) {
        if (active == active_) return;
        active_ = active;
        update();
    }
    // The badge after the label.
    void add_badge(QWidget* badge) {
        // Presses on the badge go to the tab beneath it, so the whole tab stays one button.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(badge);
    }
    // The width is the layout's margins plus the badge; a hidden badge adds nothing, so the tab
    // shrinks back when no task runs.
    QSize sizeHint() const override {
        return {layout()->sizeHint().width(), 24};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        if (active_) {
            painter.fillPath(path, palette_qcolor(PaletteToken::AccentSoft));
        } else if (underMouse()) {
            painter.fillPath(path, palette_qcolor(PaletteToken::Hover));
        }
        const QColor ink = palette_qcolor(active_ ? PaletteToken::Text : PaletteToken::Muted);
        painter.drawPixmap(8, 5, stroke_icon(icon_, 14, ink, devicePixelRatioF()));
        painter.setPen(ink);
        div_truncate(painter, QRect(28, 0, width() - 28, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    // paintEvent asks underMouse for the hover colour, so crossing the edge has to trigger a
    // repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    StrokeIcon icon_;
    bool active_ = false;
};

QLabel* empty_text(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("bd-empty");
    label->setAlignment(Qt::AlignCenter);
    follow_theme_role(label, PaletteToken::Muted);
    return label;
}

// Gives the first pane in split-tree order that shows search results, or null when there is no
// centre shell or no such pane. With two search panes open, the later one is not used.
PanePtr first_search_pane(const WorkspaceState& state) {
    if (!state.center_shell) return nullptr;
    for (const PanePtr& pane : state.center_shell->pane_entities_in_tree_order()) {
        if (pane && std::holds_alternative<SearchResultsSource>(pane->location.source)) {
            return pane;
        }
    }
    return nullptr;
}

size_t running_count(const WorkspaceState& state) {
    size_t n = 0;
    for (const BackgroundTask& task : state.activity.tasks()) n += task.state == TaskState::Running;
    return n;
}

// What the rows of the Tasks or Log tab show, so a refresh that changes nothing builds nothing.
std::string rows_key(const WorkspaceState& state, int tab) {
    // The language is part of the key because a switch changes the rows' words while the data
    // stays the same.
    std::string key = std::to_string(tab) + "|" + std::to_string(current_language_column()) + "\n";
    if (tab == 0) {
        for (const BackgroundTask& t : state.activity.tasks()) {
            // Progress enters only as task_row_percent gives it, so a step that leaves that number
            // alone rebuilds nothing.
            key += std::to_string(t.id) + "|" + std::to_string(static_cast<int>(t.state)) + "|" +
                   std::to_string(task_row_percent(t)) + "|" + t.kind_label + "|" + t.title + "|" +
                   t.detail + "|" + t.status + "\n";
        }
    } else {
        for (const HistoryEntry& e : state.notes.history()) {
            // An entry counts by its id and its undone flag: entry 7 gives "7|", and "7|u" once
            // undone, which is enough to rebuild the list.
            key += std::to_string(e.id) + "|" + (e.undone ? "u" : "") + "\n";
        }
    }
    return key;
}

}  // namespace

BottomDockPanel::BottomDockPanel(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("bottom-dock");
    setWindowTitle(qs(tovimar::tr("Tasks")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(32);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(2);
    // The order fixes the tab numbers that sync, sync_rows and rows_key test: 0 tasks, 1 search
    // results, 2 log.
    const struct {
        StrokeIcon icon;
        const char* label;
    } specs[3] = {{StrokeIcon::task, "Tasks"},
                  {StrokeIcon::magnifier, "Search results"},
                  {StrokeIcon::history, "Log"}};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new BottomTab(i, specs[i].icon, qs(tovimar::tr(specs[i].label)), header);
        connect(tab, &QAbstractButton::clicked, this, [this, i] { select_tab(i); });
        tabs_[i] = tab;
        row->addWidget(tab);
    }
    running_badge_ =
        new PillLabel("bd-running-count",
                      {palette_qcolor(PaletteToken::Accent), QColor(),
                       palette_qcolor(PaletteToken::AccentFg), 10.5, 600, 16, 5, 16, 0},
                      tabs_[0]);
    static_cast<BottomTab*>(tabs_[0])->add_badge(running_badge_);
    running_badge_->hide();
    row->addStretch(1);
    auto* collapse = new IconButton("bd-collapse", StrokeIcon::chevron_down, 22, 14,
                                    PaletteToken::Muted, header);
    // The QPointer turns null when the workspace is destroyed, and the click then does nothing.
    QPointer<StoryWorkspace> source(workspace);
    connect(collapse, &QAbstractButton::clicked, this, [source] {
        if (source) source->update(defer_layout_change);
    });
    row->addWidget(collapse);
    column->addWidget(header);

    body_ = new QStackedWidget(this);
    body_->setObjectName("bd-body");
    // The empty text has to be added first: sync fetches it as page 0 and casts it to QLabel.
    body_->addWidget(empty_text(body_));
    rows_area_ = new QScrollArea(body_);
    rows_area_->setProperty("kitRole", "card-box");
    rows_area_->setWidgetResizable(true);
    rows_area_->setFrameShape(QFrame::NoFrame);
    body_->addWidget(rows_area_);
    hits_ = new SearchHitsList(body_);
    hits_->setObjectName("bd-hits");
    hits_->setProperty("kitRole", "card-box");
    body_->addWidget(hits_);
    column->addWidget(body_, 1);
    // Marks the first tab; the sync inside returns at once, as the panel is not visible yet.
    select_tab(0);
}

void BottomDockPanel::select_tab(int index) {
    active_ = index;
    for (int i = 0; i < 3; ++i) static_cast<BottomTab*>(tabs_[i])->set_active(i == index);
    // Without a key the next sync_rows builds its list even if the same tab was pressed again.
    shown_key_.clear();
    sync();
}

void BottomDockPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshes are skipped while the panel is hidden, so it catches up here. Qt has already
    // marked the widget visible at this point, so sync gets past its first check.
    sync();
}

void BottomDockPanel::sync() {
    if (!isVisible()) return;  // a hidden dock draws nothing, so it reads nothing
    StoryWorkspace* workspace = workspace_;
    const WorkspaceState* state = workspace ? &workspace->state() : nullptr;
    const size_t running = state ? running_count(*state) : 0;
    running_badge_->setVisible(running > 0);
    if (running > 0) running_badge_->set_text(QString::number(running));
    // The badge changes the tab's size hint, for instance from "9" to "10", and the header's
    // layout has to be told to ask again.
    tabs_[0]->updateGeometry();

    auto* empty = static_cast<QLabel*>(body_->widget(0));
    const auto show_empty = [&](const char* key) {
        empty->setText(qs(tovimar::tr(key)));
        body_->setCurrentIndex(0);
        // Forgetting the key makes the rows be built again once the list is no longer empty.
        shown_key_.clear();
    };
    if (active_ == 1) {
        hits_->show_hits(state ? first_search_pane(*state) : nullptr);
        if (hits_->size() == 0) return show_empty("No search results");
        body_->setCurrentWidget(hits_);
        return;
    }
    // A missing state counts as empty, so the state is known to exist when sync_rows gets it.
    const bool none = !state || (active_ == 0 ? state->activity.tasks().empty()
                                              : state->notes.history().empty());
    if (none) return show_empty(active_ == 0 ? "No running tasks" : "No history yet");
    sync_rows(*state);
}

void BottomDockPanel::sync_rows(const WorkspaceState& state) {
    std::string key = rows_key(state, active_);
    body_->setCurrentWidget(rows_area_);
    if (key == shown_key_) return;
    shown_key_ = std::move(key);
    ++builds_;
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    if (active_ == 0) {
        QPointer<StoryWorkspace> source = workspace_;
        // The row keeps the task's id and not a reference, since the task list may have changed by
        // the time cancel is pressed.
        const CancelTask cancel = [source](uint64_t id) {
            if (source) source->update([id](WorkspaceState& s) { s.activity.cancel_task(id); });
        };
        for (const BackgroundTask& task : state.activity.tasks()) {
            rows->addWidget(render_bottom_task_row(task, cancel, content));
        }
    } else {
        const std::vector<HistoryEntry>& history = state.notes.history();
        // Walks the history from its end, which puts the newest entry on top.
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            rows->addWidget(render_history_row(*it, content));
        }
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    rows->addStretch(1);
    rows_area_->setWidget(content);  // deletes the rows shown before
}

void install_bottom_dock(StoryWorkspace& workspace) {
    auto* panel = new BottomDockPanel(&workspace);
    workspace.dock_area()->set_panel("bottom-dock", panel);
    // With the panel as receiver, Qt drops the connection when either object is destroyed.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, panel, &BottomDockPanel::sync);
}

}  // namespace tovimar
