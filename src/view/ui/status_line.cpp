/*
 * Draws the bar at the bottom of the window and keeps it current. install_status_line creates it
 * and, on each refreshed signal, derives a message, a StatusBarModel and the chrome colours from
 * WorkspaceState and hands them to set_message, show_model and set_chrome. Those setters compare
 * with what is already shown, so frequent refreshes cost little. The message sits between two
 * parts of equal width, and show_elided must run again when the bar, the fonts or the parts
 * change. Button clicks go back to the workspace as state updates.
 */
#include "view/ui/status_line.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <array>

#include "data/app_log.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/font_px.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/pill_label.h"
#include "kit/qt_text.h"
#include "kit/spinner_arc.h"
#include "kit/truncate.h"
#include "platform/elevation.h"
#include "view/anchor_map.h"
#include "view/model/activity_actions.h"
#include "view/model/status_bar_model.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/window_chrome.h"

namespace tovimar {

namespace {

// Used for the layout's margins and again in show_elided, where it is taken off twice; the two
// have to stay the same.
constexpr int kSideMargin = 8;
constexpr int kGap = 4;
constexpr int kGroupGap = 4;  // 0.25 rem
constexpr int kSpinnerPx = 12;
constexpr int kHomeSlotWidth = 40;

IconButton* dock_button(const char* id, StrokeIcon icon, const char* tooltip, QWidget* parent) {
    auto* button = new IconButton(id, icon, StatusLine::kButtonSide, StatusLine::kIconPx,
                                  PaletteToken::Text, parent);
    // The tooltip argument is a translation key, looked up once when the button is made.
    button->setToolTip(qs(tr(tooltip)));
    return button;
}

// `role` "status-text" (muted) or "status-number" (text colour, monospaced).
QLabel* status_label(const char* id, const char* role, QWidget* parent) {
    auto* label = new QLabel(parent);
    // A null id leaves the label unnamed, as for the fixed words and the dot.
    if (id) label->setObjectName(id);
    // apply_fonts reads this property to choose between the text font and the monospaced one, so a
    // label needs its role before that runs.
    label->setProperty("kitRole", role);
    // Texts are shown as they are; characters such as < in a message are not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    // Pointer events go through to the widget beneath, so a label inside the tasks button does not
    // swallow clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* status_word(const char* key, QWidget* parent) {
    QLabel* label = status_label(nullptr, "status-text", parent);
    label->setText(qs(tr(key)));
    return label;
}

// 1 × 14 px in the palette's border colour with 4 px clear on both sides.
class StatusSeparator : public QWidget {
public:
    explicit StatusSeparator(QWidget* parent) : QWidget(parent) { setFixedSize(9, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(4, 0, 1, height()), palette_qcolor(PaletteToken::Border));
    }
};

// A row of its children with the group gap.
QWidget* group_box(QWidget* parent, std::initializer_list<QWidget*> children) {
    // The children are moved into the new box, whatever parent they were made with, and keep the
    // order of the list. Hiding the box hides them together, which show_model uses for the
    // selection.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGroupGap);
    for (QWidget* child : children) {
        child->setParent(box);
        row->addWidget(child);
    }
    return box;
}

// An extra-small ghost button whose children (icon, spinner, text, badge) only show.
class TaskButton : public QAbstractButton {
public:
    explicit TaskButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName("bg-tasks");
        setCursor(Qt::PointingHandCursor);
        // A click leaves keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(StatusLine::kButtonSide);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(kGap);
    }
    // Children must be added through here: the attribute makes presses on the icon, text or badge
    // count as presses on the button.
    void add(QWidget* child) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // At rest nothing is painted and the bar's surface shows. The pressed colour also needs
        // the pointer on the button, so dragging off it removes the fill.
        if (!underMouse()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, palette_qcolor(isDown() ? PaletteToken::Press : PaletteToken::Hover));
    }
    // The paint code asks where the pointer is instead of storing it, so entering and leaving have
    // to request a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

// The badge styles are functions, not constants, so that apply_colours can read them again after
// the palette changes.
PillStyle visual_badge_style() {
    return {palette_qcolor(PaletteToken::Bg), palette_qcolor(PaletteToken::Border),
            palette_qcolor(PaletteToken::Muted), 10.5, 400, 18, 8, 0, 4};
}

PillStyle elevated_badge_style() {
    QColor edge = palette_qcolor(PaletteToken::Warn);
    // Halves the edge's opacity relative to what the palette gives: 1.0 becomes 0.5, and 0.8
    // becomes 0.4.
    edge.setAlphaF(edge.alphaF() * 0.5);
    return {palette_qcolor(PaletteToken::Bg), edge, palette_qcolor(PaletteToken::Warn),
            10.5, 400, 18, 8, 0, 4};
}

PillStyle count_badge_style() {
    return {palette_qcolor(PaletteToken::Accent), QColor(), palette_qcolor(PaletteToken::AccentFg),
            10, 700, 16, 4, 16, 0};
}

// The left and right parts take equal shares of the room beside the message, so the message
// stays in the middle of the bar.
QHBoxLayout* status_part(QHBoxLayout* bar, QWidget* owner) {
    // Returns the inner layout; the constructor gets the box back from it with parentWidget() and
    // keeps it for measuring.
    auto* box = new QWidget(owner);
    auto* part = new QHBoxLayout(box);
    part->setContentsMargins(0, 0, 0, 0);
    part->setSpacing(kGap);
    bar->addWidget(box, 1);
    return part;
}

// Null when there is no shell or no pane selection, so the result needs a check before use.
PanePtr active_pane(const WorkspaceState& state) {
    if (!state.center_shell || !state.pane_selection) return nullptr;
    return state.center_shell->pane_entity_by_id(state.pane_selection->active_pane_id);
}

// Takes the number as an opaque colour whatever its top byte holds; together with rgb_of,
// 0xFF112233 becomes 0x112233 and then the opaque colour again.
QColor rgb_colour(uint32_t rgb) { return QColor::fromRgb(rgb); }

uint32_t rgb_of(PaletteToken token) { return palette_qcolor(token).rgb() & 0xFFFFFF; }

}  // namespace

// Creates the parts, then sets fonts, then lays them out, then shows an empty model. The order
// matters: apply_fonts finds labels by searching the children, and show_model ends in show_elided,
// which measures both side parts.
StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setObjectName("status-bar");
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Palette colours serve until set_chrome brings the window's own.
    surface_ = palette_qcolor(PaletteToken::Chrome);
    rule_ = palette_qcolor(PaletteToken::Border);

    toggle_left_ = dock_button("toggle-left", StrokeIcon::panel_left, "Toggle side dock", this);
    items_count_ = status_label("status-items-count", "status-number", this);
    items_count_->setText("0");
    items_word_ = status_word("items", this);
    QWidget* items = group_box(this, {items_count_, items_word_});
    items->setObjectName("status-items");
    selected_count_ = status_label("status-selected-count", "status-number", this);
    selected_size_ = status_label("status-selected-size", "status-number", this);
    QLabel* dot = status_label(nullptr, "status-text", this);
    dot->setText(QStringLiteral("·"));
    selection_group_ = group_box(
        this, {status_word("Selected", this), selected_count_, dot, selected_size_});
    selection_group_->setObjectName("status-selection");
    selection_separator_ = new StatusSeparator(this);
    QLabel* folder_label = status_word("Folder", this);
    folder_label->setObjectName("status-folder-label");
    folder_size_ = status_label("status-folder-size", "status-number", this);
    QWidget* folder = group_box(this, {folder_label, folder_size_});
    folder->setObjectName("status-folder");

    visual_ = new PillLabel("sb-visual", visual_badge_style(), this);
    visual_->set_text(QStringLiteral("VISUAL"));
    elevated_ = new PillLabel("sb-elevated", elevated_badge_style(), this);
    // Qualified with the namespace, because inside a QWidget member a plain tr would mean
    // QObject::tr.
    elevated_->set_text(qs(tovimar::tr("Elevated")));
    badge_separator_ = new StatusSeparator(this);
    home_slot_ = new QWidget(this);
    home_slot_->setObjectName("pim-home-slot");
    home_slot_->setFixedSize(kHomeSlotWidth, kHeight);
    // Marks the slot's area under the name "home"; show_model removes that anchor when the slot is
    // hidden.
    anchor_probe("home", home_slot_)->setGeometry(0, 0, kHomeSlotWidth, kHeight);

    auto* tasks = new TaskButton(this);
    tasks->setToolTip(qs(tovimar::tr("background tasks")));
    stopwatch_ = new QLabel(tasks);
    stopwatch_->setFixedSize(kIconPx, kIconPx);
    spinner_ = new SpinnerArc("sb-activity-spin", kSpinnerPx, tasks);
    running_text_ = status_label("sb-activity-text", "status-text", tasks);
    running_count_ = new PillLabel("sb-activity-count", count_badge_style(), tasks);
    for (QWidget* child :
         std::initializer_list<QWidget*>{stopwatch_, spinner_, running_text_, running_count_}) {
        tasks->add(child);
    }
    // Kept under its base type, since the button class is local to this file; tasks_button()
    // exposes it the same way.
    tasks_ = tasks;
    toggle_bottom_ = dock_button("toggle-bottom", StrokeIcon::panel_bottom, "Bottom dock", this);
    toggle_right_ = dock_button("toggle-right", StrokeIcon::panel_right, "Preview dock", this);

    message_ = status_label("status-message", "status-text", this);
    message_->setAlignment(Qt::AlignCenter);
    apply_fonts();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(0);
    QHBoxLayout* left = status_part(layout, this);
    // The layout gives both parts a stretch of 1 and the message none, which centres the message.
    // The left part ends in a stretch and the right part starts with one, so their contents stay
    // at the outer edges.
    left_part_ = left->parentWidget();
    left->addWidget(toggle_left_);
    left->addWidget(new StatusSeparator(this));
    left->addWidget(items);
    left->addWidget(selection_separator_);
    left->addWidget(selection_group_);
    left->addWidget(new StatusSeparator(this));
    left->addWidget(folder);
    left->addStretch(1);
    layout->addWidget(message_);
    QHBoxLayout* right = status_part(layout, this);
    right_part_ = right->parentWidget();
    right->addStretch(1);
    for (QWidget* item : std::initializer_list<QWidget*>{
             visual_, elevated_, badge_separator_, home_slot_, tasks_, toggle_bottom_,
             toggle_right_}) {
        right->addWidget(item);
    }
    // A null pane and no tasks give the bar a complete first state before any workspace is
    // connected.
    show_model(status_bar_model(nullptr, 0, {}, false, false));
}

QAbstractButton* StatusLine::tasks_button() const { return tasks_; }

// Compares with the full text kept in message_text_, not with the label, whose text may have been
// cut.
void StatusLine::set_message(const std::string& text) {
    const QString next = QString::fromStdString(text);
    if (next == message_text_) return;
    message_text_ = next;
    show_elided();
}

// Applies a model piece by piece. Labels are written only when their text differs, which avoids
// needless repaints and layout work on each refresh.
void StatusLine::show_model(const StatusBarModel& model) {
    const auto set = [](QLabel* label, const std::string& text) {
        const QString next = qs(text);
        if (label->text() != next) label->setText(next);
    };
    set(items_count_, model.items);
    set(items_word_, model.items_word);
    // The separator shares the group's visibility, so no stray line remains without a selection.
    selection_separator_->setVisible(model.selection.has_value());
    selection_group_->setVisible(model.selection.has_value());
    if (model.selection) {
        set(selected_count_, model.selection->count);
        set(selected_size_, model.selection->size);
    }
    set(folder_size_, model.folder);
    // The switch of role is costly, so it is done when the computing flag flips, not on each
    // model.
    if (folder_computing_ != model.folder_computing) {
        folder_computing_ = model.folder_computing;
        // "computing" is a word in the status colour, a size a number.
        folder_size_->setProperty("kitRole", folder_computing_ ? "status-text" : "status-number");
        // Qt does not apply a style sheet again when a property changes; removing and restoring
        // the style makes it read the new role. The font follows the role too, hence the call
        // after it.
        folder_size_->style()->unpolish(folder_size_);
        folder_size_->style()->polish(folder_size_);
        apply_fonts();
    }
    visual_->setVisible(model.visual);
    elevated_->setVisible(model.elevated);
    badge_separator_->setVisible(model.badge_separator());
    // Has to come before the slot is hidden, since it detects the change from shown to hidden.
    // isVisibleTo asks about the slot's own flag within the bar, so the answer holds even while
    // the bar itself is not on screen.
    if (home_slot_->isVisibleTo(this) && !model.home_slot) remove_anchor("home");
    home_slot_->setVisible(model.home_slot);

    const bool running = model.running.has_value();
    // The tasks button shows either the stopwatch alone or the spinner with its text and count,
    // never both.
    stopwatch_->setVisible(!running);
    spinner_->setVisible(running);
    running_text_->setVisible(running);
    running_count_->setVisible(running);
    // Stops the animation when nothing runs, not merely its display.
    spinner_->set_spinning(running);
    if (running) {
        set(running_text_, model.running->text);
        running_count_->set_text(QString::number(model.running->count));
    }
    apply_colours();
    show_elided();  // the sides may have grown or shrunk
}

// These two colours come from outside the palette check in apply_colours and affect just the bar's
// own background, so a repaint is enough.
void StatusLine::set_chrome(QColor surface, QColor rule) {
    if (surface == surface_ && rule == rule_) return;
    surface_ = surface;
    rule_ = rule;
    update();
}

void StatusLine::apply_colours() {
    // The palette changes with the theme; each part then takes its colours again.
    std::array<QRgb, 6> key{};
    // Fills the key in the order of the token list. The array has room for exactly the six tokens
    // listed, so adding one means enlarging it as well.
    size_t at = 0;
    for (PaletteToken token : {PaletteToken::Text, PaletteToken::Muted, PaletteToken::Accent,
                               PaletteToken::AccentFg, PaletteToken::Warn, PaletteToken::Bg}) {
        key[at++] = palette_qcolor(token).rgba();
    }
    // show_model calls this each time; the comparison keeps icons from being drawn again while
    // these colours stay the same.
    if (key == colour_key_) return;
    colour_key_ = key;
    const QColor text = palette_qcolor(PaletteToken::Text);
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    for (IconButton* button : {toggle_left_, toggle_bottom_, toggle_right_}) {
        button->set_icon_colour(text);
    }
    const qreal ratio = devicePixelRatioF();
    // The stopwatch and the shield are pixmaps with their colour drawn in, so a new colour means a
    // new pixmap, made for the screen's pixel ratio.
    stopwatch_->setPixmap(stroke_icon(StrokeIcon::stopwatch, kIconPx, muted, ratio));
    spinner_->set_colour(palette_qcolor(PaletteToken::Accent));
    visual_->set_style(visual_badge_style());
    elevated_->set_style(elevated_badge_style());
    elevated_->set_icon(
        stroke_icon(StrokeIcon::shield, 12, palette_qcolor(PaletteToken::Warn), ratio));
    running_count_->set_style(count_badge_style());
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    // A new width changes the room for the message, so it is measured and cut again.
    QWidget::resizeEvent(event);
    show_elided();
}

void StatusLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Setting the labels' fonts sends this event to the labels, not to the bar, so the handler
    // does not call itself.
    if (event->type() == QEvent::FontChange) {  // the family follows the app's
        apply_fonts();
        show_elided();
    }
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background goes first; the 1 px rule along the top edge is painted over it.
    painter.fillRect(rect(), surface_);
    painter.fillRect(QRect(0, 0, width(), 1), rule_);
}

void StatusLine::apply_fonts() {
    const QFont text = font_at_px(font(), kTextPx, this);
    // The number font is a copy with another family, so digits keep the size of the words beside
    // them.
    QFont number = text;
    number.setFamily(QString::fromLatin1(kit_mono_family));
    // The search goes through nested boxes, so labels in the groups and in the tasks button are
    // reached. One without a role gets the text font, and a label added later needs another call.
    for (QLabel* label : findChildren<QLabel*>()) {
        const bool mono = label->property("kitRole").toString() == "status-number";
        label->setFont(mono ? number : text);
    }
}

void StatusLine::show_elided() {
    // The message takes what both sides leave at their full width, so it stays in the middle and
    // never runs into the counts or the buttons.
    const int sides = 2 * std::max(left_part_->sizeHint().width(), right_part_->sizeHint().width());
    // With a bar of 1000 px and parts that want 300 and 200, the sides reserve 2 * 300 = 600 and
    // the message gets 1000 - 16 - 600 = 384, or its maximum if that is less. At 500 px the sum is
    // -116, which becomes 0, so the message gives way before the counts and buttons do.
    const int room = std::clamp(width() - 2 * kSideMargin - sides, 0, kMessageMaxWidth);
    message_->setFixedWidth(room);
    // Cuts from the stored full text, so a message shortened in a narrow bar comes back whole when
    // the bar widens.
    message_->setText(div_truncate(message_text_, QFontMetrics(message_->font()), room));
    // Applies the new width at once instead of waiting for the next event.
    layout()->activate();
}

void install_status_line(StoryWorkspace& workspace) {
    // Made without a parent and handed to the workspace on the next line. It also serves as the
    // receiver of the connections below, so they end when it is destroyed.
    auto* line = new StatusLine;
    workspace.set_status_line(line);
    QPointer<StoryWorkspace> source(&workspace);
    // Read once, because a process keeps its elevation for as long as it runs.
    const bool elevated = is_process_elevated();
    // Each new folder group is recorded in the app log with the folder it is for, and each new
    // item and selection count, for scripts that cannot read the bar.
    const auto show = [source, line, elevated, logged = std::make_shared<std::string>(),
                       counted = std::make_shared<std::string>(),
                       memo = std::make_shared<SelectedBytesMemo>()] {
        // The guarded pointer turns null when the workspace is destroyed, and the refresh is then
        // skipped.
        if (!source) return;
        const WorkspaceState& state = source->state();
        line->set_message(status_message(state));
        // With no active pane the model gets a null pointer and a selected size of 0, and the path
        // in the log record is left empty.
        const PanePtr pane = active_pane(state);
        // The mascot perches in its home slot while it is switched on.
        const uint64_t selected = pane ? (*memo)(*pane) : 0;
        const StatusBarModel model = status_bar_model(
            pane.get(), selected, state.activity.tasks(), elevated, state.current_settings.pim_companion);
        line->show_model(model);
        // Works from the user's colour settings together with three palette colours. The bar takes
        // the title bar's and the divider's colours, so it matches the window's frame.
        const WindowChrome chrome = window_chrome(
            state.current_settings.colors,
            {rgb_of(PaletteToken::Chrome), rgb_of(PaletteToken::Bg), rgb_of(PaletteToken::Border)});
        line->set_chrome(rgb_colour(chrome.titlebar), rgb_colour(chrome.divider));
        // The path is part of the comparison, so moving to another folder of the same size is
        // still recorded.
        std::string record = model.folder + " " + (pane ? pane->location.current_location : "");
        if (record != *logged) log_line("folder", *logged = std::move(record));
        std::string groups = model.items + " " + model.items_word;
        // With 12 items of which 3 are selected at 4 KB, the record reads "12 items · Selected 3 ·
        // 4 KB"; without a selection it stops after "12 items".
        if (model.selection) {
            groups += " · " + tr("Selected") + " " + model.selection->count + " · " +
                      model.selection->size;
        }
        if (groups != *counted) log_line("status", *counted = std::move(groups));
    };
    // The connection keeps a copy of this function, while the call at the end uses the original.
    // The last records and the byte memo sit behind shared pointers, so both copies see the same
    // values and nothing is logged twice.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, line, show);
    // Wraps the null check for the buttons. The handlers copy it, and with it the guarded pointer,
    // so they stay valid after this function returns.
    const auto act = [source](std::function<void(WorkspaceState&)> change) {
        if (source) source->update(change);
    };
    QObject::connect(line->toggle_left(), &QAbstractButton::clicked, line, [act] {
        act([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::left); });
    });
    QObject::connect(line->toggle_right(), &QAbstractButton::clicked, line, [act] {
        act([](WorkspaceState& s) { toggle_dock(s.dock_layout, DockPlacement::right); });
    });
    QObject::connect(line->toggle_bottom(), &QAbstractButton::clicked, line,
                     [act] { act(defer_layout_change); });
    QObject::connect(line->tasks_button(), &QAbstractButton::clicked, line,
                     [act] { act(press_activity_button); });
    // Fills the bar straight away instead of leaving the empty model up until the first refresh.
    show();
}

}  // namespace tovimar
