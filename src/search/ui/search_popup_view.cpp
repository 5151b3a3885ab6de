/*
 * Shows the search popup as a card over the workspace and keeps its widgets matched to the popup
 * part of the workspace state. The widgets are built once, in the constructor; sync then refills
 * them from the state whenever the workspace reports a refresh. Clicks and the handled keys change
 * the state through the workspace and leave the widgets alone. Typing makes a local change and
 * calls sync directly. Search answers come in through a wake callback that queues poll, which
 * takes the result and syncs if anything changed.
 */
#include "search/ui/search_popup_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/search_popup_commands.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "kit/key_chip.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "kit/toggle_chip.h"
#include "platform/threads.h"
#include "search/indexer_client.h"
#include "search/ui/scope_chip.h"
#include "search/ui/search_hit_list.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr std::string_view kOverlayId = "search-pop-overlay";
constexpr int kPanelWidth = 1010;
constexpr int kFooterHeight = 32;

// A loader arc of 14 px that turns while it is shown.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
        setObjectName("search-pop-spin");
        setFixedSize(14, 14);
        timer_->setInterval(50);
        connect(timer_, &QTimer::timeout, this, [this] {
            // A step of 30 degrees every 50 ms makes a full turn in 12 ticks, or 600 ms.
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }

protected:
    // The timer runs only between show and hide, so a hidden spinner causes no wakeups.
    void showEvent(QShowEvent*) override { timer_->start(); }
    void hideEvent(QHideEvent*) override { timer_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette_qcolor(PaletteToken::Muted), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the negated angle
        // turns the arc clockwise. The 1.5 px inset keeps the 2 px pen inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), -angle_ * 16, 270 * 16);
    }

private:
    QTimer* timer_;
    int angle_ = 0;
};

QLabel* small_text(const QString& text, int px, PaletteToken colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    follow_theme_role(label, colour);
    return label;
}

ToggleChipColors chip_colors() {
    return {palette_qcolor(PaletteToken::Accent), palette_qcolor(PaletteToken::AccentFg),
            palette_qcolor(PaletteToken::Bg),     palette_qcolor(PaletteToken::Border),
            palette_qcolor(PaletteToken::Muted),  palette_qcolor(PaletteToken::Hover)};
}

QString source_text(const SearchPopupState& popup) {
    return qs(popup.source_label.value_or(tovimar::tr("index")));
}

std::string joined(const std::vector<std::string>& texts, std::string_view gap) {
    std::string out;
    // The gap is added only once something has been written, so there is none at the front: two
    // roots "C:" and "D:" with a gap of two spaces become "C:  D:".
    for (const std::string& text : texts) out += (out.empty() ? "" : std::string(gap)) + text;
    return out;
}

}  // namespace

SearchPopupView::SearchPopupView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(QString::fromLatin1(kOverlayId.data(), kOverlayId.size()), Placement::top,
                   parent),
      workspace_(workspace) {
    set_scrim(Qt::transparent);
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { close_search_popup(s.search_popup); });
    });
    connect(workspace, &StoryWorkspace::refreshed, this, &SearchPopupView::sync);
    // The worker wakes the view however it ends, so the answer is taken the moment it is there.
    workspace->update_local([view = QPointer<SearchPopupView>(this)](WorkspaceState& s) {
        // The callback is kept in the workspace state and may outlive this view, so it holds a
        // QPointer instead of `this`. Queuing on qApp moves the work to the application's thread,
        // where the pointer is tested and widgets may be touched; calling poll straight from the
        // worker would break that.
        s.search_popup.wake = [view] {
            QMetaObject::invokeMethod(qApp, [view] {
                if (view) view->poll();
            }, Qt::QueuedConnection);
        };
    });
    build();
    hide();
}

void SearchPopupView::build() {
    const QPointer<StoryWorkspace> handle = workspace_;
    // The handlers below copy `act`, because this local is gone by the time a signal fires. Its
    // guarded handle turns a click into a no-op once the workspace is destroyed.
    const auto act = [handle](std::function<void(WorkspaceState&)> change) {
        if (handle) handle->update(change);
    };
    auto* panel = new OverlayPanel("search-pop-panel", 12);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(panel);
    QWidget* header = header_;
    header->setObjectName("search-pop-header");
    header->installEventFilter(this);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(16, 12, 16, 8);
    header_row->setSpacing(10);
    auto* icon = new QLabel(header);
    show_stroke_icon(icon, StrokeIcon::magnifier, 16, PaletteToken::Muted);
    header_row->addWidget(icon);
    // The line edit comes from the workspace's inputs rather than being created here, and it may
    // be null, so code that uses it has to check first.
    input_ = workspace_->inputs().search_input;
    if (input_) {
        input_->setParent(header);
        input_->setFrame(false);
        input_->setStyleSheet("background: transparent; font-size: 15px;");
        input_->installEventFilter(this);
        header_row->addWidget(input_, 1);
        // Changing a widget's parent hides it, so it has to be shown again explicitly.
        input_->show();
        connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!workspace_) return;
            // The text is copied into the change as a std::string. As in poll, the local update is
            // followed by an explicit sync.
            workspace_->update_local([text = text.toStdString()](WorkspaceState& s) {
                on_search_query_changed(s, text);
            });
            sync();
        });
    }
    context_ = small_text({}, 12, PaletteToken::Muted, header);
    context_->setObjectName("search-pop-context");
    header_row->addWidget(context_);
    spinner_ = new Spinner(header);
    header_row->addWidget(spinner_);
    esc_chip_ = render_key_chip("Esc", header);
    header_row->addWidget(esc_chip_);
    column->addWidget(header);

    auto* scope_row = new QHBoxLayout;
    scope_row->setContentsMargins(16, 4, 16, 4);
    scope_row->setSpacing(8);
    const std::array<std::pair<const char*, const char*>, 3> scopes = {
        {{"ss-all", "All drives"}, {"ss-drive", "Current drive"}, {"ss-folder", "Current folder"}}};
    // The position in this table is cast to SearchScopeMode and also indexes the hints and enabled
    // flags in sync, so the order of all of them must change together.
    for (size_t i = 0; i < scopes.size(); ++i) {
        scopes_[i] = new ScopeChip(scopes[i].first, qs(tovimar::tr(scopes[i].second)), panel);
        scope_row->addWidget(scopes_[i], 1);
        connect(scopes_[i], &ScopeChip::pressed, this, [act, i] {
            act([i](WorkspaceState& s) { set_search_scope_mode(s, static_cast<SearchScopeMode>(i)); });
        });
    }
    column->addLayout(scope_row);

    auto* chip_row = new QHBoxLayout;
    chip_row->setContentsMargins(16, 4, 16, 8);
    chip_row->setSpacing(6);
    const std::array<std::pair<const char*, const char*>, 5> chips = {{{"sf-all", "All"},
                                                                        {"sf-dirs", "Folders"},
                                                                        {"sf-files", "Files"},
                                                                        {"sf-mtime", "Modified"},
                                                                        {"sf-size", "Size"}}};
    for (size_t i = 0; i < chips.size(); ++i) {
        filters_[i] = new ToggleChip(qs(tovimar::tr(chips[i].second)), panel);
        filters_[i]->setObjectName(chips[i].first);
        filters_[i]->set_colors(chip_colors());
        chip_row->addWidget(filters_[i]);
        if (i == 3) chip_row->addSpacing(12);
        connect(filters_[i], &ToggleChip::pressed, this, [act, i] {
            act([i](WorkspaceState& s) {
                // Chips 0 to 2 set the filter to their own index. Chips 3 and 4 toggle sort 1
                // (modified) and 2 (size), hence `i - 2`; sync uses the same mapping to light
                // them.
                if (i < 3) {
                    set_search_filter(s, static_cast<uint8_t>(i));
                } else {
                    toggle_search_sort(s, static_cast<uint8_t>(i - 2));
                }
            });
        });
    }
    chip_row->addStretch(1);
    column->addLayout(chip_row);

    message_ = small_text({}, 13, PaletteToken::Muted, panel);
    message_->setObjectName("search-pop-message");
    message_->setContentsMargins(16, 6, 16, 14);
    column->addWidget(message_);

    list_ = new SearchHitList(panel);
    column->addWidget(list_);
    connect(list_, &SearchHitList::row_pressed, this, [act](size_t row) {
        act([row](WorkspaceState& s) { s.search_popup.selected = row; });
    });
    connect(list_, &SearchHitList::row_double_clicked, this, [act](size_t row) {
        act([row](WorkspaceState& s) {
            // The row is selected first, because the open call receives only the state and no row
            // number.
            s.search_popup.selected = row;
            open_search_popup_selection(s);
        });
    });

    footer_ = new QWidget(panel);
    footer_->setObjectName("search-pop-foot");
    footer_->setFixedHeight(kFooterHeight);
    auto* footer_row = new QHBoxLayout(footer_);
    footer_row->setContentsMargins(16, 0, 16, 0);
    footer_row->setSpacing(6);
    footer_count_ = small_text({}, 11, PaletteToken::Muted, footer_);
    footer_count_->setObjectName("search-pop-count");
    footer_row->addWidget(footer_count_, 1);
    for (const auto& [key, word] : {std::pair{"Enter", "reveal"}, std::pair{"Ctrl Enter", "open as pane"},
                                    std::pair{"Alt Enter", "open"}}) {
        footer_row->addSpacing(8);
        footer_row->addWidget(render_key_chip(key, footer_));
        footer_row->addWidget(small_text(qs(tovimar::tr(word)), 11, PaletteToken::Muted, footer_));
    }
    column->addWidget(footer_);
    set_panel(panel);
}

// Safe to call repeatedly is not assumed of callers' timing: this runs on each refresh, so
// one-time work is held behind flags in the state or in the view.
void SearchPopupView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    const SearchPopupState& popup = state.search_popup;
    if (!popup.open) {
        // `shown_` limits this to the moment of closing. Without it, each refresh with the popup
        // closed would pull the focus back to the pane.
        if (shown_) {
            shown_ = false;
            hide();
            // The pane takes the keyboard back.
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // A fresh opening starts with an empty input. The signals are blocked so that clearing does
    // not run the textChanged handler, which would report a query change and enter sync again.
    // Resetting the flag lets later syncs keep what has been typed.
    if (popup.focus_pending && input_) {
        const QSignalBlocker quiet(input_);
        input_->clear();
        workspace_->update_local([](WorkspaceState& s) { s.search_popup.focus_pending = false; });
    }

    const QString source = source_text(popup);
    context_->setText(popup.drive.empty() ? source : qs(popup.drive) + " \u2014 " + source);
    // The spinner and the Esc chip take turns in the header: exactly one of them is set visible.
    spinner_->setVisible(popup.searching);
    esc_chip_->setVisible(!popup.searching);

    const std::array<std::vector<QString>, 3> hints = {
        std::vector<QString>{qs(joined(popup.drive_roots, "  "))},
        std::vector<QString>{qs(popup.drive)},
        std::vector<QString>{qs(popup.drive), qs(popup.folder.value_or(""))}};
    // Searching all drives is possible at any time, while the other two scopes need a current
    // drive or folder.
    const std::array<bool, 3> enabled = {true, !popup.drive.empty(), popup.folder.has_value()};
    for (size_t i = 0; i < scopes_.size(); ++i) {
        scopes_[i]->set_state(hints[i], static_cast<size_t>(popup.scope_mode) == i, enabled[i]);
    }
    for (size_t i = 0; i < filters_.size(); ++i) {
        // A sort value other than 1 or 2 lights neither sort chip.
        filters_[i]->set_on(i < 3 ? popup.filter == i : popup.sort == i - 2);
    }

    // These are indexes into `popup.rows`, while `selected` counts visible rows. With visible rows
    // 0, 3 and 7, a selection of 1 means `popup.rows[3]`.
    const std::vector<size_t> visible = search_popup_visible_rows(popup);
    const bool blank = trim_white_space(popup.query).empty();
    const bool any_rows = !popup.rows.empty();
    // The message depends on the unfiltered rows. If a filter hides all of 40 hits, no message
    // appears and the footer reads "0 of 40".
    message_->setVisible(!any_rows && !blank);
    message_->setText(qs(tovimar::tr(popup.searching ? "Searching..." : "No results")));
    std::vector<SearchPopupRow> rows;
    rows.reserve(visible.size());
    for (const size_t i : visible) rows.push_back(popup.rows[i]);
    list_->set_rows(std::move(rows), popup.selected, popup.query);
    list_->setVisible(any_rows);
    footer_->setVisible(any_rows);
    footer_count_->setText(QString("%1 of %2 \u00b7 %3")
                               .arg(visible.size())
                               .arg(popup.rows.size())
                               .arg(source));

    shown_ = true;
    present_overlay(*this, state.overlay_moves, kOverlayId);
    // The arrow and Enter keys are caught on their way to the input, so it must hold the focus for
    // them to work. The test avoids setting focus again on each sync.
    if (input_ && !input_->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
}

void SearchPopupView::poll() {
    if (!workspace_) return;
    bool changed = false;
    // `changed` is captured by reference and read right after, which relies on update_local
    // running the change before it returns.
    workspace_->update_local([&changed](WorkspaceState& s) { changed = take_search_popup_result(s); });
    if (changed) sync();
}

bool SearchPopupView::eventFilter(QObject* watched, QEvent* event) {
    // The header moves the card.
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    // Seeing the keys before the line edit does lets Up and Down move the list selection while the
    // cursor stays in the text. Keys not handled here go on to the base filter, so typing still
    // works.
    if (watched == input_ && event->type() == QEvent::KeyPress && workspace_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down: {
                const int step = key->key() == Qt::Key_Up ? -1 : 1;
                workspace_->update(
                    [step](WorkspaceState& s) { move_search_popup_selection(s.search_popup, step); });
                return true;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                SearchPopupEnter how = SearchPopupEnter::reveal;
                // The first modifier that matches wins, in the order Ctrl, Shift, Alt:
                // Ctrl+Shift+Enter acts as Ctrl+Enter. Without any of them the hit is revealed.
                if (mods.testFlag(Qt::ControlModifier)) {
                    how = SearchPopupEnter::new_tab;
                } else if (mods.testFlag(Qt::ShiftModifier)) {
                    how = SearchPopupEnter::other_pane;
                } else if (mods.testFlag(Qt::AltModifier)) {
                    how = SearchPopupEnter::open;
                }
                workspace_->update([how](WorkspaceState& s) { enter_search_popup(s, how); });
                return true;
            }
            default:
                break;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

void install_search_popup(StoryWorkspace& workspace) {
    workspace.update_local([](WorkspaceState& s) {
        // This only stores the callback; the thread starts when it is called. The thread is
        // detached, so the caller does not wait for it, and the callback captures nothing that
        // could be destroyed while it runs.
        s.search_popup.prewarm = [] { spawn_named_thread("indexer-prewarm", prewarm_indexer).detach(); };
    });
    workspace.overlays()->add(OverlayKind::search_popup, new SearchPopupView(&workspace, workspace.view()));
}

}  // namespace tovimar
