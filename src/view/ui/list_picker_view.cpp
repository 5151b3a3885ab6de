/*
 * Shows a list of choices with a filter field over the workspace and confirms one of them by
 * press, Enter or button. The open picker, its filter text, the selected position and the "always"
 * mark live in WorkspaceState; handlers change them there, and sync redraws from them on each
 * refreshed signal. Setting list_picker opens the overlay and resetting it closes it. Positions
 * count within the filtered rows, not within the picker's full list, which ties typing, stepping,
 * pressing and confirming together.
 */
#include "view/ui/list_picker_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/dialog_keys.h"
#include "commands/opener_commands.h"
#include "commands/opener_rules.h"
#include "commands/ui/key_event_filter.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/dialog_parts.h"
#include "kit/key_chip.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/kit_theme.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Names the layer and also keys its drag offset: eventFilter starts the drag under this id and
// sync reads the offset back with it.
constexpr std::string_view kOverlayId = "pick-overlay";


// A label that gives way in a row.
QLabel* text_label(const QString& text, int px, PaletteToken colour, QWidget* parent) {
    QLabel* label = plain_text(text, px, colour, parent);
    label->setMinimumWidth(0);
    // With the Ignored policy the text's width no longer counts in the layout, so the label
    // shrinks below it when room is short.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// One choice: the name, the command under it, and its number key; pressed, it is chosen.
class PickRow : public QWidget {
public:
    // `i` is the row's position in the filtered list, so the object name and the number key follow
    // what is on screen, not the picker's own order.
    PickRow(size_t i, const std::string& label, bool lit, std::function<void()> choose,
            QWidget* parent)
        : QWidget(parent), lit_(lit), choose_(std::move(choose)) {
        setObjectName(QString("pick-row-%1").arg(i));
        setMinimumHeight(28);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        const std::string_view text = label;
        // Splits the label at the first spaced em dash. In UTF-8 the dash takes three bytes, so
        // the separator is five long: in "Vim — vim -p" cut is 3 and the command starts at byte 8.
        // A label without it gives npos, and the whole text becomes the name.
        const size_t cut = text.find(" \u2014 ");
        const QString family = font().family();
        texts->addWidget(new CutLine(qs(std::string(text.substr(0, cut))), family, 12.5,
                                     PaletteToken::Text, this));
        if (cut != std::string_view::npos) {
            texts->addWidget(new CutLine(qs(std::string(text.substr(cut + 5))), kit_mono_family, 11,
                                         PaletteToken::Muted, this));
        }
        row->addLayout(texts, 1);
        // Only the first nine rows have a digit of their own, 1 to 9; later rows go without a key
        // cap.
        if (i < 9) {
            row->addWidget(render_key_chip(QString::number(i + 1), this));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The highlight is fixed when the row is made. Moving the selection therefore replaces the
        // rows, through the `lit` comparison in show_rows.
        if (!lit_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette_qcolor(PaletteToken::Hover));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && choose_) choose_();
    }

private:
    bool lit_;
    std::function<void()> choose_;
};

}  // namespace

// Builds the widgets once and hides them; the contents that depend on the picker, such as title,
// rows and button text, are filled in by sync.
ListPickerView::ListPickerView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    setProperty(key_context_property, qsv(list_picker_key_context));
    connect(this, &OverlayLayer::pressed_outside, this, &ListPickerView::drop);
    connect(workspace, &StoryWorkspace::refreshed, this, &ListPickerView::sync);
    build();
    hide();
}

// Closes without choosing: the picker is removed from the state, and sync hides the overlay when
// it finds none.
void ListPickerView::drop() {
    if (workspace_) workspace_->update([](WorkspaceState& s) { s.list_picker.reset(); });
}

void ListPickerView::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("pick-panel", 10);
    panel->setFixedWidth(480);
    // The width is fixed but the height is only capped, so adjustSize in sync can fit the panel to
    // a short list while a long one scrolls.
    panel->setMaximumHeight(560);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header({}, panel);
    header_->setObjectName("pick-dlg-h");
    header_->installEventFilter(this);
    // The header is made with an empty title; sync writes each picker's title through this label.
    title_ = header_->findChild<QLabel*>();
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header_);
    close->setObjectName("pick-x");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this, &ListPickerView::drop);
    header_->layout()->addWidget(close);
    column->addWidget(header_);

    QWidget* body = make_dialog_body(rem, panel);
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    auto* filter_box = new QWidget(body);
    filter_box->setFixedHeight(28);
    auto* filter_row = new QHBoxLayout(filter_box);
    filter_row->setContentsMargins(0, 0, 0, 0);
    filter_row->setSpacing(6);
    auto* icon = new QLabel(filter_box);
    show_stroke_icon(icon, StrokeIcon::magnifier, 14, PaletteToken::Muted);
    filter_row->addWidget(icon);
    // Taken from the workspace's inputs and possibly null, so its uses are guarded. The event
    // filter lets the arrow keys and Enter work on the list while the typing focus stays in the
    // field.
    filter_ = workspace_->inputs().picker_filter_input;
    if (filter_) {
        filter_->setParent(filter_box);
        filter_->installEventFilter(this);
        // Needed because setParent leaves the field hidden.
        filter_->show();
        filter_row->addWidget(filter_, 1);
        connect(filter_, &QLineEdit::textChanged, this, [handle](const QString& text) {
            if (!handle) return;
            handle->update([text = text.toStdString()](WorkspaceState& s) {
                s.picker_filter = text;
                // New text gives a new set of rows, in which the old position could point at
                // another choice, so the selection returns to the first row in the same update.
                s.picker_selected = 0;
            });
        });
    }
    body_column->addWidget(filter_box);

    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    list_ = new QWidget;
    list_->setObjectName("pick-list");
    list_rows_ = new QVBoxLayout(list_);
    list_rows_->setContentsMargins(0, 0, 0, 0);
    list_rows_->setSpacing(2);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which switches background filling on for the list.
    list_->setAutoFillBackground(false);
    body_column->addWidget(scroll, 1);
    column->addWidget(body, 1);

    auto* footer = new OverlayFoot("pick-foot", panel);
    footer->setFixedHeight(52);
    always_ = new QWidget(footer);
    always_->setObjectName("pick-always");
    always_->setCursor(Qt::PointingHandCursor);
    // A plain widget has no clicked signal, so eventFilter catches the press. Presses on the box
    // or the text inside reach it too, because a QLabel passes on mouse presses it does not use.
    always_->installEventFilter(this);
    auto* always_row = new QHBoxLayout(always_);
    always_row->setContentsMargins(0, 0, 0, 0);
    always_row->setSpacing(rem / 2);
    always_box_ = new QLabel(always_);
    always_box_->setFixedSize(14, 14);
    follow_theme_sheet(always_box_, [] {
        return QString("border: 1px solid %1; border-radius: 3px;")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    always_row->addWidget(always_box_);
    always_text_ = text_label({}, 12, PaletteToken::Muted, always_);
    // Undoes the Ignored policy from text_label: here the text must count in the width of always_,
    // or the footer's stretch would take its room.
    always_text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    always_row->addWidget(always_text_);
    footer->row()->addWidget(always_);
    footer->row()->addStretch(1);
    auto* cancel = new KitButton(trq("Cancel"), ButtonStyle::ghost, ButtonSize::small, footer);
    cancel->setObjectName("pick-cancel");
    connect(cancel, &QAbstractButton::clicked, this, &ListPickerView::drop);
    footer->row()->addWidget(cancel);
    ok_ = new KitButton(trq("Open"), ButtonStyle::primary, ButtonSize::small, footer);
    ok_->setObjectName("pick-ok");
    // Passes confirm_picker itself as the state change, just as Enter does, so both confirm the
    // selection held in the state.
    connect(ok_, &QAbstractButton::clicked, this, [handle] {
        if (handle) handle->update(confirm_picker);
    });
    footer->row()->addWidget(ok_);
    column->addWidget(footer);
    set_panel(panel);
}

// Rebuilds the list when the picker, the filtered rows or the lit position changed. `rows` holds
// indices into picker.labels and `lit` a position in `rows`: with rows {2, 5} and lit 1, the list
// shows labels 2 and 5 and highlights label 5.
void ListPickerView::show_rows(const ListPicker& picker, const std::vector<size_t>& rows,
                               size_t lit) {
    if (shown_picker_ == picker && shown_rows_ == rows && shown_lit_ == lit) return;
    shown_picker_ = picker;
    shown_rows_ = rows;
    shown_lit_ = lit;
    clear_layout(list_rows_);
    const QPointer<StoryWorkspace> handle = workspace_;
    // Makes at most kPickerShownRows widgets, however many choices pass the filter.
    for (size_t i = 0; i < std::min(rows.size(), kPickerShownRows); ++i) {
        list_rows_->addWidget(new PickRow(i, picker.labels[rows[i]], i == lit,
                                          [handle, i] {
                                              if (!handle) return;
                                              handle->update([i](WorkspaceState& s) {
                                                  // Selecting and confirming happen in one update, so
                                                  // the confirmation acts on the pressed row and not
                                                  // on the one selected before.
                                                  s.picker_selected = i;
                                                  confirm_picker(s);
                                              });
                                          },
                                          list_));
    }
    list_rows_->addStretch(1);
}

// Brings the overlay in line with the state on every refresh. shown_ tells the first pass of an
// opening from later ones, which is what the clearing of the filter and the show() call depend on.
void ListPickerView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.list_picker) {
        if (shown_) {
            shown_ = false;
            // Forgetting the picker is enough to make show_rows rebuild at the next opening, even
            // if the same picker comes back.
            shown_picker_.reset();
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const ListPicker& picker = *state.list_picker;
    if (!shown_ && filter_) {
        // Empties text left from the previous opening. The signals are blocked because textChanged
        // would start a workspace update from within this refresh.
        const QSignalBlocker quiet(filter_);
        filter_->clear();
    }
    if (title_) title_->setText(qs(picker.title));
    const std::vector<size_t> rows = picker_filtered_indices(state);
    // Clamps the highlight to the rows left, so position 7 among 3 rows lights row 2. With no
    // rows, SIZE_MAX matches no position and nothing is lit. The state itself is not changed here.
    const size_t lit = rows.empty() ? SIZE_MAX : std::min(state.picker_selected, rows.size() - 1);
    show_rows(picker, rows, lit);
    // Stays empty for a picker without a target, which then also hides the "always" choice below.
    const std::string ext = picker.target ? opener_extension(*picker.target) : std::string();
    // An application picker stores no rule, so it offers no "always".
    always_->setVisible(!ext.empty() && picker.applications.empty());
    // The empty pixmap removes the check mark. Passing the device pixel ratio keeps the mark sharp
    // on scaled screens.
    always_box_->setPixmap(state.picker_always_use
                               ? stroke_icon(StrokeIcon::check, 14,
                                             palette_qcolor(PaletteToken::Accent),
                                             devicePixelRatioF())
                               : QPixmap());
    // The extension comes without its dot, so "txt" is shown as ".txt".
    always_text_->setText(qs(tr_named("Always use for {ext}", {{"ext", "." + ext}})));
    ok_->setText(trq(picker.target ? "Open" : "Jump"));

    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    // The layer covers its whole parent, and repeating this on each refresh lets it follow a
    // resized window. The panel is then fitted again, since the rows may have changed.
    setGeometry(parentWidget()->rect());
    panel()->adjustSize();
    if (!shown_) {
        shown_ = true;
        show();
    }
    raise();
    // Arrow keys and Enter are handled only while the filter field receives them, so it takes the
    // focus back on each refresh, for example after a press on a button.
    if (filter_ && !filter_->hasFocus()) filter_->setFocus(Qt::OtherFocusReason);
}

// Handles three watched widgets: the header for dragging, the "always" choice for toggling and the
// filter field for list keys. Returning true keeps a handled event from its widget; everything
// else goes to the base class.
bool ListPickerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    if (watched == always_ && event->type() == QEvent::MouseButtonPress && workspace_) {
        workspace_->update([](WorkspaceState& s) { s.picker_always_use = !s.picker_always_use; });
        return true;
    }
    if (watched == filter_ && event->type() == QEvent::KeyPress && workspace_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Taken before the line edit sees them, so they step through the rows. The flag passed on
        // is true for Down and false for Up.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            workspace_->update(
                [key](WorkspaceState& s) { step_picker_selection(s, key == Qt::Key_Down); });
            return true;
        }
        // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            workspace_->update(confirm_picker);
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

// Registers the view under OverlayKind::open_with, though it also serves pickers without a target,
// whose button reads "Jump". The workspace's view is its Qt parent and deletes it.
void install_list_picker_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::open_with,
                              new ListPickerView(&workspace, workspace.view()));
}

}  // namespace tovimar
