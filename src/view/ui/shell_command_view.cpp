/*
 * Shows the run-command prompt as a picture of WorkspaceState and turns input into changes to that
 * state. build makes the card once, in the constructor. After that, typing, picks, the switch and
 * the buttons go through the workspace's update, and its refreshed signal runs sync, which copies
 * the state back into the widgets and decides whether the layer is visible. The input line is
 * borrowed from the workspace's inputs, so code that touches it first checks that it exists.
 * Closing is a state change too: close_silently resets fields, and the next sync hides the layer
 * and gives focus back to the workspace view.
 */
#include "view/ui/shell_command_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "commands/run_command_commands.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/dialog_parts.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_switch.h"
#include "kit/kit_theme.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "kit/truncate.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Names the layer and is also the key for its drag offset: eventFilter starts a drag under this id
// and sync reads the offset back with it, so both must use the same constant.
constexpr std::string_view kOverlayId = "shell-cmd-overlay";
constexpr int kPanelWidth = 560;
constexpr size_t kHistoryRows = 5;


// The label starts empty and sync fills it. The colours are read inside the callback rather than
// before it, so running the callback again builds the sheet from the palette of that moment.
QLabel* pill(QWidget* parent) {
    QLabel* label = plain_text({}, 11, PaletteToken::Muted, parent);
    label->setFixedHeight(22);
    follow_theme_sheet(label, [] {
        return QString(
                   "color: %1; background: %2; border: 1px solid %3; "
                   "border-radius: 6px; padding: 0 8px;")
            .arg(palette_qcolor(PaletteToken::Muted).name(),
                 palette_qcolor(PaletteToken::Surface).name(),
                 palette_qcolor(PaletteToken::Border).name());
    });
    return label;
}

// One remembered command: the history icon and the line, lit while the pointer is over it.
class HistoryRow : public QWidget {
public:
    // The row keeps its own copy of the pick callback, and the stretch on the text lets the line
    // take the width that the icon leaves.
    HistoryRow(const QString& id, const QString& line, std::function<void()> pick, QWidget* parent)
        : QWidget(parent), pick_(std::move(pick)) {
        setObjectName(id);
        setFixedHeight(28);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(8);
        auto* icon = new QLabel(this);
        show_stroke_icon(icon, StrokeIcon::history, 12, PaletteToken::Muted);
        row->addWidget(icon);
        auto* text = new CutLine(line, kit_mono_family, 12, PaletteToken::Text, this);
        row->addWidget(text, 1);
    }

protected:
    void enterEvent(QEnterEvent*) override { set_lit(true); }
    void leaveEvent(QEvent*) override { set_lit(false); }
    // Acts on the press, not the release, and for the left button alone; a row built with an empty
    // callback ignores presses.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && pick_) pick_();
    }
    // An unlit row paints nothing, so the card's own background shows through.
    void paintEvent(QPaintEvent*) override {
        if (!lit_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(PaletteToken::Hover));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    // paintEvent reads lit_, so a repaint has to be requested after it changes.
    void set_lit(bool lit) {
        lit_ = lit;
        update();
    }
    std::function<void()> pick_;
    bool lit_ = false;
};

}  // namespace

// The workspace must not be null, because build reads its state and inputs without a check. Hiding
// at the end matches shown_, which starts false; sync relies on the two agreeing.
ShellCommandView::ShellCommandView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, &ShellCommandView::close_silently);
    connect(workspace, &StoryWorkspace::refreshed, this, &ShellCommandView::sync);
    build();
    hide();
}

// Shared by the cross, Cancel and a press outside the card. It leaves the capture flag and the
// history as they are, so a capture choice outlives the prompt being closed here.
void ShellCommandView::close_silently() {
    if (!workspace_) return;
    // The three fields change in one update, so no refresh can see a closed prompt that still has
    // old text or completions.
    workspace_->update([](WorkspaceState& s) {
        s.run_command_open = false;
        s.run_command_text.clear();
        s.run_command_completions.clear();
    });
}

void ShellCommandView::build() {
    // Read once, so the margins and gaps below keep the text size that was set when the card was
    // built.
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    // The callbacks below copy this guarded pointer. It turns null when the workspace is
    // destroyed, and the callbacks then do nothing.
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("shell-cmd-panel", 10);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header(trq("Run command"), panel);
    header_->setObjectName("shell-cmd-dlg-h");
    // Lets eventFilter see the header's mouse events, which is how the card is dragged.
    header_->installEventFilter(this);
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header_);
    close->setObjectName("shell-cmd-x");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this, &ShellCommandView::close_silently);
    header_->layout()->addWidget(close);
    column->addWidget(header_);

    QWidget* body = make_dialog_body(rem, panel);
    // The cast is unchecked: it relies on make_dialog_body giving its widget a vertical box
    // layout.
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    folder_pill_ = pill(body);
    QFont mono = folder_pill_->font();
    mono.setFamily(kit_mono_family);
    folder_pill_->setFont(mono);
    // A zero minimum and an ignored size hint stop a long folder path from widening the row. The
    // pill takes the width left beside the count, and sync cuts the path to that width.
    folder_pill_->setMinimumWidth(0);
    folder_pill_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pills->addWidget(folder_pill_, 1);
    count_pill_ = pill(body);
    pills->addWidget(count_pill_);
    body_column->addLayout(pills);

    auto* box = new QWidget(body);
    box->setObjectName("shell-cmd-box");
    box->setMinimumHeight(88);
    box->setAttribute(Qt::WA_StyledBackground);
    // The sheet selects by object name, so the border stays on the box and does not reach the
    // input line inside it.
    follow_theme_sheet(box, [] {
        return QString("#shell-cmd-box { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Accent).name());
    });
    auto* box_column = new QVBoxLayout(box);
    box_column->setContentsMargins(rem / 2, rem / 2, rem / 2, rem / 2);
    // Can be null; the box then stays without an input, and sync and eventFilter skip their input
    // steps.
    input_ = workspace_->inputs().command_input;
    if (input_) {
        // Qt hides a widget when it gets a new parent, so the show call further down is needed.
        // From here on the box owns the input, and input_, a guarded pointer, turns null if it is
        // deleted.
        input_->setParent(box);
        input_->setFrame(false);
        input_->setStyleSheet(QString("background: transparent; font-family: '%1';")
                                  .arg(kit_mono_family));
        input_->installEventFilter(this);
        input_->show();
        box_column->addWidget(input_);
        // The text is converted to its own std::string before the update, so the change does not
        // depend on the signal's argument. Text that arrives while the prompt is closed is
        // dropped; otherwise it could refill the field that close_silently has just cleared.
        connect(input_, &QLineEdit::textChanged, this, [handle](const QString& text) {
            if (handle) {
                handle->update([text = text.toStdString()](WorkspaceState& s) {
                    if (s.run_command_open) set_run_command_text(s, text);
                });
            }
        });
    }
    // The box is at least 88 px high; the stretch takes the spare height and keeps the input at
    // the top.
    box_column->addStretch(1);
    body_column->addWidget(box);
    body_column->addWidget(plain_text(
        trq("$0 hovered \u00b7 $@ selection \u00b7 $1..$9 nth \u00b7 Enter runs \u00b7 Esc cancels"),
        12, PaletteToken::Muted, body));

    completions_ = new QWidget(body);
    completion_rows_ = new QVBoxLayout(completions_);
    completion_rows_->setContentsMargins(0, 0, 0, 0);
    completion_rows_->setSpacing(rem / 4);
    body_column->addWidget(completions_);

    history_title_ = plain_text(trq("History"), 12, PaletteToken::Muted, body);
    QFont medium = history_title_->font();
    medium.setWeight(QFont::Medium);
    history_title_->setFont(medium);
    history_title_->setContentsMargins(0, 12, 0, rem / 4);
    body_column->addWidget(history_title_);
    history_ = new QWidget(body);
    history_->setObjectName("shell-history");
    history_rows_ = new QVBoxLayout(history_);
    history_rows_->setContentsMargins(0, 0, 0, 0);
    history_rows_->setSpacing(0);
    body_column->addWidget(history_);

    auto* capture_row = new QHBoxLayout;
    capture_row->setSpacing(rem / 2);
    capture_ = new KitSwitch("shell-block", body);
    connect(capture_, &KitSwitch::toggled, this, [handle](bool on) {
        if (handle) handle->update([on](WorkspaceState& s) { s.run_command_block = on; });
    });
    capture_row->addWidget(capture_);
    capture_row->addWidget(plain_text(trq("Capture output (block)"), 13, PaletteToken::Text, body));
    capture_row->addWidget(plain_text(trq("\u2014 runs as a task; output goes to Activity"), 12,
                                      PaletteToken::Muted, body));
    capture_row->addStretch(1);
    body_column->addLayout(capture_row);
    column->addWidget(body);

    auto* footer = new OverlayFoot("shell-cmd-foot", panel);
    footer->setFixedHeight(52);
    footer->add_key_hint("Enter", trq("run"));
    footer->add_key_hint("!", trq("Elevated"));
    footer->row()->addStretch(1);
    auto* cancel = new KitButton(trq("Cancel"), ButtonStyle::ghost, ButtonSize::small, footer);
    cancel->setObjectName("shell-cmd-cancel");
    connect(cancel, &QAbstractButton::clicked, this, &ShellCommandView::close_silently);
    footer->row()->addWidget(cancel);
    auto* run = new KitButton(trq("Run"), ButtonStyle::primary, ButtonSize::small, footer);
    run->setObjectName("shell-cmd-run");
    connect(run, &QAbstractButton::clicked, this, [handle] {
        // The same function is passed when Enter is pressed in the input, so the button and the
        // key take one path.
        if (handle) handle->update(submit_run_command);
    });
    footer->row()->addWidget(run);
    column->addWidget(footer);
    // Hands over the finished card; sync later reaches it through panel() to fit its size.
    set_panel(panel);
}

// Lays the names out as buttons that wrap into rows. sync calls this on each refresh with the
// prompt open, so an unchanged list returns at once and the buttons under the pointer survive.
void ShellCommandView::show_completions(const std::vector<std::string>& names) {
    if (names == shown_completions_) return;
    shown_completions_ = names;
    clear_layout(completion_rows_);
    completions_->setVisible(!names.empty());
    const QPointer<StoryWorkspace> handle = workspace_;
    // 560 - 40 leaves 520 px for a row. With button widths 200, 180 and 150, the first two bring
    // used to 204 and then 388; 388 + 150 is 538, over 520, so the third opens a new row and used
    // becomes 154.
    const int room = kPanelWidth - 40;
    QHBoxLayout* row = nullptr;
    int used = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        auto* button = new KitButton(qs(names[i]), ButtonStyle::ghost, ButtonSize::extra_small,
                                     completions_);
        button->setObjectName(QString("shell-cand-%1").arg(i));
        // The button has not been laid out yet, so its size hint stands in for its real width.
        const int width = button->sizeHint().width();
        // The null test opens the first row. A name wider than the room still gets placed: it
        // opens a row, and the next button then overflows into another one.
        if (!row || used + width > room) {
            row = new QHBoxLayout;
            row->setSpacing(4);
            row->addStretch(1);
            completion_rows_->addLayout(row);
            used = 0;
        }
        // The stretch was added first and must stay last, so the button goes in just before it;
        // the row stays packed to the left.
        row->insertWidget(row->count() - 1, button);
        used += width + 4;
        // The name is captured by value because names refers to the list in the state, which this
        // same click clears. The pick replaces the whole command text, not just its last word.
        connect(button, &QAbstractButton::clicked, this, [this, handle, name = names[i]] {
            if (!handle) return;
            handle->update([name](WorkspaceState& s) {
                s.run_command_text = name;
                s.run_command_completions.clear();
            });
        });
    }
}

// Like show_completions, rebuilds the rows only when the list differs from the one last shown.
void ShellCommandView::show_history(const std::vector<std::string>& history) {
    if (history == shown_history_) return;
    shown_history_ = history;
    clear_layout(history_rows_);
    history_title_->setVisible(!history.empty());
    history_->setVisible(!history.empty());
    const QPointer<StoryWorkspace> handle = workspace_;
    for (size_t i = 0; i < std::min(kHistoryRows, history.size()); ++i) {
        // The newest command is at the end of the list, so rows count backwards: with 8 entries,
        // row 0 shows index 7 and row 4 shows index 3. The loop bound keeps the subtraction from
        // going below zero on shorter lists.
        const std::string line = history[history.size() - 1 - i];
        history_rows_->addWidget(new HistoryRow(QString("shell-hist-%1").arg(i), qs(line),
                                                [handle, line] {
                                                    if (!handle) return;
                                                    // A pick fills in the command without running it;
                                                    // sync then puts the text in the input, where it can
                                                    // still be edited.
                                                    handle->update([line](WorkspaceState& s) {
                                                        s.run_command_text = line;
                                                    });
                                                },
                                                history_));
    }
}

// Brings the widgets in line with the state, and can run any number of times. Contents are filled
// before the card is sized, and the card is sized before the layer is first shown.
void ShellCommandView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.run_command_open) {
        // Runs once per closing. Without the flag, each refresh with the prompt closed would pull
        // focus back to the workspace view.
        if (shown_) {
            shown_ = false;
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // While the user types, the state already holds this text, and skipping setText keeps the
    // cursor where it is. When a pick changed the state, the signal is blocked so that setText
    // does not send another update from inside a refresh.
    if (input_ && input_->text().toStdString() != state.run_command_text) {
        const QSignalBlocker quiet(input_);
        input_->setText(qs(state.run_command_text));
    }
    // May be null; the pills then show an empty folder and a count of 0.
    const PanePtr pane = active_pane_entity(state);
    // The 16 px are the pill's 8 px of padding on both sides. A pill 300 px wide leaves 284 for
    // the text; one of 30 px would leave 14, so the floor of 40 applies. Cutting in the middle
    // keeps both ends of the path readable.
    folder_pill_->setText(div_truncate(
        trq("cwd: {}").replace("{}", qs(pane ? pane->location.current_location : "")),
        folder_pill_->fontMetrics(), std::max(40, folder_pill_->width() - 16), Qt::ElideMiddle));
    count_pill_->setText(qs(tr_named(
        "{n} selected", {{"n", std::to_string(pane ? pane->select.selection.size() : 0)}})));
    show_completions(state.run_command_completions);
    show_history(state.run_command_history);
    capture_->set_on(state.run_command_block);

    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    // The layer covers its whole parent, so it must have one, and it follows the parent's size at
    // each refresh.
    setGeometry(parentWidget()->rect());
    // Fits the card again, since the completion and history rows may have changed its height.
    panel()->adjustSize();
    if (!shown_) {
        shown_ = true;
        show();
    }
    raise();
    // Takes focus on request, and also whenever the input has lost it, so a refresh with the
    // prompt open returns the keyboard to the input.
    if (state.run_command_focus_pending || (input_ && !input_->hasFocus())) {
        if (input_) input_->setFocus(Qt::OtherFocusReason);
        // The request is good for one use and is cleared even when there is no input to focus.
        if (state.run_command_focus_pending) {
            workspace_->update_local([](WorkspaceState& s) { s.run_command_focus_pending = false; });
        }
    }
}

// Header events go to the drag first. In the input, Return and the keypad's Enter submit and are
// swallowed; other keys pass on, so ordinary typing still reaches the line.
bool ShellCommandView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    if (watched == input_ && event->type() == QEvent::KeyPress && workspace_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            workspace_->update(submit_run_command);
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

// The view's parent is the workspace's view, which owns it in Qt's way and gives sync the
// rectangle to cover.
void install_shell_command_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::run_command,
                              new ShellCommandView(&workspace, workspace.view()));
}

}  // namespace tovimar
