/*
 * Shows the workspace's tabs as a row of widgets and turns clicks, renames and drags into changes
 * of the workspace state. Handlers don't alter the tabs directly: they pass a change to the
 * workspace's update(), and sync() reads the state back into the widgets. sync() recreates the tab
 * widgets only when the sequence of ids differs, gives each a new TabLook, places the rename input
 * and starts the gap animation; place_tabs() then sets the positions. During a drag, start_drag()
 * blocks in a nested event loop while the drag events move the drop target and sync() opens the
 * gap there.
 */
#include "view/ui/tab_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "data/translation.h"
#include "kit/box_shadow.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/number_badge.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "kit/applied_palette.h"
#include "workspace/tab_rename.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// These sizes are shared by the width calculation, the painting and the placing of badge, cross
// and rename input, so a change here moves all of them together.
constexpr int kStripHeight = 32;
constexpr int kTabHeight = 28;
constexpr int kTabSpacing = 2;
constexpr int kPadLeft = 6;
constexpr int kPadRight = 16;
constexpr int kBadge = 15;
constexpr int kCloseSlot = 20;
constexpr int kLabelPx = 13;

// What painting a tab needs, detached from the workspace and from any widget, so that the drag
// picture can be drawn by the same paint_tab() as a real tab.
struct TabLook {
    QString label;
    size_t index = 0;
    QColor badge_bg;
    QColor badge_fg;
    WorkspaceTabStyle variant = WorkspaceTabStyle::Segmented;
    bool pinned = false;
    bool active = false;
    bool renaming = false;
};

// Measuring and painting must both use this font, or labels would be cut although they fit.
// Without a widget it falls back to the application font, as the drag picture does.
QFont label_font(const QWidget* widget) {
    QFont font = widget ? widget->font() : QApplication::font();
    font.setPixelSize(kLabelPx);
    return font;
}

// Unpinned, the label starts at 6 + 15 + 6 = 27 px; pinned, the 14 px pin and its gaps push it to
// 6 + 15 + 4 + 14 + 6 = 45 px.
int label_left(bool pinned) {
    return pinned ? kPadLeft + kBadge + 4 + 14 + 6 : kPadLeft + kBadge + 6;
}

int natural_width(const TabLook& look, const QFont& font, float rename_width) {
    if (look.renaming) {
        // The 27 is the input's left offset and 43 adds the right padding of 16. An input of 100
        // px asks for 143 px; the maximum tab width may reduce that, but not below 127, so the
        // input always fits.
        const float w = rename_width;
        return static_cast<int>(std::max(w + 27.0f, std::min(kTabMaxWidth, w + 43.0f)));
    }
    const int text = QFontMetrics(font).horizontalAdvance(look.label);
    // A 60 px label gives 27 + 60 + 20 + 16 = 123 px unpinned and 45 + 60 + 16 = 121 px pinned, as
    // a pinned tab reserves no slot for the cross. The result is then clamped to the tab limits.
    const int width = label_left(look.pinned) + text + (look.pinned ? 0 : kCloseSlot) + kPadRight;
    return std::clamp(width, static_cast<int>(kTabMinWidth), static_cast<int>(kTabMaxWidth));
}

QRect badge_rect(const QRect& tab) {
    return {tab.left() + kPadLeft, tab.top() + (tab.height() - kBadge) / 2, kBadge, kBadge};
}

NumberBadge* make_badge(const TabLook& look, QWidget* parent) {
    return new NumberBadge(look.badge_bg, look.badge_fg, QString::fromLatin1(kit_mono_family),
                           look.index, parent);
}

// Everything of a tab but its number badge, which is a widget of its own.
void paint_tab(QPainter& painter, const QRect& rect, const TabLook& look, const QFont& font) {
    const AppPalette& palette = current_palette();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on pixel centres, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only the active tab gets a shape from the style. The hover fill of an inactive one is drawn
    // by StripTab before it calls this.
    if (look.active) {
        QPainterPath path;
        switch (look.variant) {
            case WorkspaceTabStyle::Segmented:
                path.addRoundedRect(box, 6, 6);
                painter.fillPath(path, to_qcolor(palette[PaletteToken::Raised]));
                painter.setPen(QPen(to_qcolor(palette[PaletteToken::Border]), 1));
                painter.drawPath(path);
                break;
            case WorkspaceTabStyle::Outline:
                path.addRoundedRect(box, 6, 6);
                painter.setPen(QPen(to_qcolor(palette[PaletteToken::Accent]), 1));
                painter.drawPath(path);
                break;
            case WorkspaceTabStyle::Pill:
                path.addRoundedRect(box, box.height() / 2, box.height() / 2);
                painter.fillPath(path, to_qcolor(palette[PaletteToken::AccentSoft]));
                break;
            case WorkspaceTabStyle::Underline:
                painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width(), 2),
                                 to_qcolor(palette[PaletteToken::Accent]));
                break;
        }
    }
    // Held as a QRectF on purpose: its right() is left plus width, while QRect's is one less. In a
    // tab at x = 0 the badge ends at 21 and the pin starts at 25, which agrees with label_left().
    const QRectF badge = badge_rect(rect);
    const QColor text = to_qcolor(palette[look.active ? PaletteToken::Text : PaletteToken::Muted]);
    if (look.pinned) {
        const QPixmap pin = stroke_icon(StrokeIcon::pin, 14, to_qcolor(palette[PaletteToken::Text]),
                                        painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(badge.right() + 4, rect.top() + (rect.height() - 14) / 2.0),
                           pin);
    }
    // The rename input takes the label's place, so drawing the text would show it behind the
    // input.
    if (look.renaming) return;
    painter.setFont(font);
    painter.setPen(text);
    div_truncate(painter, tab_label_box(rect, look.pinned), Qt::AlignVCenter | Qt::AlignLeft,
                 look.label);
}

}  // namespace

QRect tab_label_box(const QRect& tab, bool pinned) {
    // For an unpinned tab 120 px wide the label runs from 27 to 120 - 16 - 20 = 84, so 57 px. A
    // tab narrower than its fixed parts gets a width of 0 instead of a negative one.
    const int left = tab.left() + label_left(pinned);
    const int end = tab.left() + tab.width() - kPadRight - (pinned ? 0 : kCloseSlot);
    return {left, tab.top(), std::max(0, end - left), tab.height()};
}

// The cross of one tab: invisible (but still there) on an inactive tab the pointer is not over.
class TabCloseButton : public QAbstractButton {
public:
    explicit TabCloseButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);  // Space must never close a tab
    }
    // Changes the painting only; a cross that isn't shown still takes clicks. Removing it
    // altogether is done with setVisible() in StripTab::set_look().
    void set_shown(bool shown) {
        if (shown_ == shown) return;
        shown_ = shown;
        update();
    }
    bool shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!shown_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 4, 4);
            painter.fillPath(path, palette_qcolor(PaletteToken::Hover));
        }
        const QPixmap cross = stroke_icon(StrokeIcon::cross, 12,
                                          palette_qcolor(PaletteToken::Muted), devicePixelRatioF());
        // A 12 px cross centred in the 18 px button leaves 3 px on each side.
        painter.drawPixmap(3, 3, cross);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    bool shown_ = false;
};

// One tab of the strip. Its id is kept only in the object name, which TabStrip::sync() compares to
// detect a changed list; its handlers address the tab by index_, which set_look() renews on each
// sync.
class StripTab : public QWidget {
public:
    StripTab(TabStrip* strip, uint64_t id) : QWidget(strip), strip_(strip) {
        setObjectName(QStringLiteral("ws-tab-hover-%1").arg(id));
        setAttribute(Qt::WA_Hover);
        close_ = new TabCloseButton(this);
        close_->setObjectName(QStringLiteral("ws-tab-close-%1").arg(id));
        QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
            if (auto* ws = strip_->workspace_.data()) {
                // Copied to a local so that the change carries its own index and doesn't depend on
                // this widget while the state is being updated.
                const size_t index = index_;
                ws->update([index](WorkspaceState& s) { close_tab_button(s, index); });
            }
        });
    }

    void set_look(size_t index, TabLook look, float rename_width) {
        index_ = index;
        // Must be worked out before look_ is overwritten. The badge receives its colours and
        // number on construction, so a difference in any of them means building a new one.
        const bool new_badge = !badge_ || look.index != look_.index ||
                               look.badge_bg != look_.badge_bg || look.badge_fg != look_.badge_fg;
        look_ = std::move(look);
        if (new_badge) {
            delete badge_;
            badge_ = make_badge(look_, this);
            // A child added to a parent that is already visible stays hidden until shown, and no
            // resize event need follow to position it, hence both calls.
            badge_->show();
            place_badge();
        }
        rename_width_ = rename_width;
        // A pinned or renamed tab has no cross at all, so it can't be clicked there; for other
        // tabs refresh_close() decides whether it is painted.
        close_->setVisible(!look_.pinned && !look_.renaming);
        refresh_close();
        update();
    }
    const TabLook& look() const { return look_; }
    size_t index() const { return index_; }
    int natural() const { return natural_width(look_, label_font(this), rename_width_); }
    float rename_width() const { return rename_width_; }
    TabCloseButton* close_button() const { return close_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        // The shape has the tab's natural width but is cut to the widget's, which is smaller while
        // a dragged tab collapses. Vertically it is centred: (32 - 28) / 2 = 2 px from the top.
        QRect box(0, (height() - kTabHeight) / 2, natural(), kTabHeight);
        box.setWidth(std::min(box.width(), width()));
        if (!look_.active && underMouse() && !strip_->dragging_) {
            QPainterPath path;
            path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.fillPath(path, palette_qcolor(PaletteToken::Hover));
        }
        paint_tab(painter, box, look_, label_font(this));
    }
    void resizeEvent(QResizeEvent*) override {
        place_badge();
        // Centres the 18 px button in its 20 px slot: in a tab 120 px wide it sits at x = 120 - 16
        // - 20 + 1 = 85.
        close_->move(width() - kPadRight - kCloseSlot + 1, (height() - close_->height()) / 2);
    }
    // Only the cross needs help here; the tab's own hover fill is repainted by Qt because WA_Hover
    // is set.
    void enterEvent(QEnterEvent*) override { refresh_close(); }
    void leaveEvent(QEvent*) override { refresh_close(); }

    // The state hears of the press at once, with a click count of 1, while click_tab() waits for a
    // release inside the tab. Other buttons go to the base class.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        pressed_ = true;
        double_pressed_ = false;
        press_pos_ = event->position().toPoint();
        forward(1);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
        pressed_ = true;
        // Qt delivers a double click as press, release, double click, release. This flag keeps the
        // last release from counting as a second click, so the state sees press 1, click, press 2.
        double_pressed_ = true;
        press_pos_ = event->position().toPoint();
        forward(2);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!pressed_ || look_.renaming || !(event->buttons() & Qt::LeftButton)) return;
        // The distance is the sum of both axes: 6 px right and 4 px down count as 10. Smaller
        // movements remain part of a click.
        if ((event->position().toPoint() - press_pos_).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        // Cleared first, because start_drag() returns only when the drag is over and a later
        // release must not count as a click. Keep the call last: the tabs can be rebuilt during
        // the drag.
        pressed_ = false;
        strip_->start_drag(index_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = pressed_ && !double_pressed_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        pressed_ = false;
        if (!click) return;
        if (auto* ws = strip_->workspace_.data()) {
            const size_t index = index_;
            ws->update([index](WorkspaceState& s) { click_tab(s, index); });
        }
    }

private:
    void place_badge() {
        // The first resize can come before set_look() has made a badge. A rectangle 1 px wide is
        // enough, since the badge position depends on the left edge, top and height but not on the
        // width.
        if (badge_)
            badge_->move(
                badge_rect(QRect(0, (height() - kTabHeight) / 2, 1, kTabHeight)).topLeft());
    }
    void forward(int clicks) {
        if (auto* ws = strip_->workspace_.data()) {
            const size_t index = index_;
            ws->update([index, clicks](WorkspaceState& s) { press_tab(s, index, clicks); });
        }
    }
    void refresh_close() {
        close_->set_shown(tab_close_visible(look_.active, look_.pinned, underMouse()));
    }

    TabStrip* strip_;
    TabCloseButton* close_;
    NumberBadge* badge_ = nullptr;
    TabLook look_;
    size_t index_ = 0;
    float rename_width_ = 0;
    QPoint press_pos_;
    bool pressed_ = false;
    bool double_pressed_ = false;
};

TabStrip::TabStrip(StoryWorkspace* workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName("ws-workspace-tabs");
    setAcceptDrops(true);
    setFixedHeight(kStripHeight);
    // An extra-small ghost button with a plus.
    add_button_ = new IconButton("ws-add-tab", StrokeIcon::plus, 24, 16, PaletteToken::Muted, this);
    add_button_->setToolTip(QString::fromStdString(tovimar::tr("Add tab")));
    connect(add_button_, &QAbstractButton::clicked, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { add_workspace_tab(s); });
    });
    gap_animation_ = new QVariantAnimation(this);
    gap_animation_->setStartValue(0.0);
    gap_animation_->setEndValue(1.0);
    gap_animation_->setDuration(160);
    gap_animation_->setEasingCurve(QEasingCurve::OutCubic);
    // Each step blends the margins and the dragged tab's width between their start and end values,
    // then lays out the row again. A margin going from 0 to 40 stands at 20 when the eased value
    // is 0.5.
    connect(gap_animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const float t = value.toFloat();
        for (size_t i = 0; i < gap_shown_.size(); ++i) {
            gap_shown_[i].left = gap_from_[i].left + (gap_to_[i].left - gap_from_[i].left) * t;
            gap_shown_[i].right = gap_from_[i].right + (gap_to_[i].right - gap_from_[i].right) * t;
        }
        source_shown_ = source_from_ + (source_to_ - source_from_) * t;
        place_tabs();
    });
    // Builds the tabs for the present state, so the strip is filled before any change arrives.
    sync();
}

// The input becomes a child of the strip and stays hidden until sync() moves it into the tab being
// renamed. Passing null only forgets the current one.
void TabStrip::set_rename_input(QLineEdit* input) {
    rename_input_ = input;
    if (!input) return;
    input->setParent(this);
    input->hide();
    input->setFrame(false);
    QFont font = input->font();
    font.setPixelSize(14);  // 0.875 rem
    input->setFont(font);
    // textEdited fires for typing but not for setText(), so the text that sync() writes back
    // doesn't come round as another change.
    connect(input, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!workspace_) return;
        const std::string value = text.toStdString();
        workspace_->update([value](WorkspaceState& s) { s.tab_rename_text = value; });
    });
    // Fires on Enter and also when the input loses focus, so clicking elsewhere commits the name
    // too.
    connect(input, &QLineEdit::editingFinished, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { commit_tab_rename(s); });
    });
    sync();
}

// Brings the widgets in line with the state and may be called at any time; without a workspace it
// does nothing. Changes of label, tint, pin or active tab reuse the existing widgets.
void TabStrip::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    const CenterShell& shell = *state.center_shell;
    const size_t count = shell.tabs.size();
    // Order counts as well as number: going from ids 1, 2, 3 to 2, 1, 3 differs at the first
    // position and rebuilds the row.
    bool rebuilt = tabs_.size() != count;
    for (size_t i = 0; !rebuilt && i < count; ++i) {
        rebuilt = tabs_[i]->objectName() != QStringLiteral("ws-tab-hover-%1").arg(shell.tabs[i].id);
    }
    if (rebuilt) {
        for (StripTab* tab : tabs_) {
            // The input must leave the tab first, or it would be deleted along with it as its
            // child.
            if (rename_input_ && rename_input_->parent() == tab) rename_input_->setParent(this);
            // Deferred, since one of this tab's own event handlers may still be on the stack, as
            // during a drag. It is hidden at once so that old and new tabs don't show together.
            tab->deleteLater();
            tab->hide();
        }
        tabs_.clear();
        for (const WorkspaceTab& tab : shell.tabs) {
            auto* widget = new StripTab(this, tab.id);
            widget->show();
            tabs_.push_back(widget);
        }
    }
    const AppPalette& palette = current_palette();
    const WorkspaceTabStyle variant = state.current_settings.workspace_tab_style;
    for (size_t i = 0; i < count; ++i) {
        const WorkspaceTab& tab = shell.tabs[i];
        const auto tint = shell.tints.find(tab.id);
        const TabColours colours =
            tab_colours(tint != shell.tints.end() ? &tint->second : nullptr, palette);
        const bool renaming = state.tab_rename_target == tab.id;
        TabLook look{
            .label = QString::fromStdString(tab.label),
            .index = i,
            .badge_bg = to_qcolor(colours.background),
            .badge_fg = to_qcolor(colours.text),
            .variant = variant,
            .pinned = shell.pinned.contains(tab.id),
            .active = i == shell.active,
            .renaming = renaming,
        };
        // Has to run before the input is placed, which reads the width stored here.
        tabs_[i]->set_look(i, std::move(look),
                           renaming ? tab_rename_width(state.tab_rename_text) : 0.0f);
    }

    // The rename input lives inside the renamed tab.
    const std::optional<size_t> renaming = tab_rename_index(state);
    if (rename_input_) {
        if (renaming) {
            StripTab* tab = tabs_[*renaming];
            // True when a rename begins or when the input has to move to another widget, for
            // instance after a rebuild. Only then is the text selected and focused; doing it on
            // every sync would select the whole name after each typed letter.
            const bool started =
                renaming_ != state.tab_rename_target || rename_input_->parent() != tab;
            if (rename_input_->parent() != tab) rename_input_->setParent(tab);
            const int w = static_cast<int>(tab->rename_width());
            rename_input_->setGeometry(kPadLeft + kBadge + 6, (height() - 22) / 2, w, 22);
            const QString text = QString::fromStdString(state.tab_rename_text);
            // Written only if different, because setText() moves the cursor to the end and would
            // disturb typing in the middle of a name.
            if (rename_input_->text() != text) rename_input_->setText(text);
            rename_input_->show();
            if (started) {
                rename_input_->selectAll();
                rename_input_->setFocus(Qt::OtherFocusReason);
            }
        } else if (rename_input_->isVisible()) {
            rename_input_->hide();
            // Returned to the strip so that it outlives the tab it was in.
            rename_input_->setParent(this);
        }
    }
    renaming_ = renaming ? state.tab_rename_target : std::nullopt;

    // The gap a dragged tab leaves, animated towards where it would land.
    const bool gap = dragging_ && state.tab_drag_source && *state.tab_drag_source < count;
    if (gap_shown_.size() != count) gap_shown_.assign(count, TabGap{});
    // With no drag under way the margins close and the source tab regains its full width
    // immediately, without animation.
    if (!gap) {
        source_shown_ = 1.0f;
        std::fill(gap_shown_.begin(), gap_shown_.end(), TabGap{});
        shown_target_.reset();
        gap_animation_->stop();
    } else if (shown_target_ != state.tab_drop_target || drag_source_ != state.tab_drag_source) {
        // Reached only when the target or the source changed; otherwise each pointer move would
        // start the animation over and it would never get far.
        shown_target_ = state.tab_drop_target;
        drag_source_ = state.tab_drag_source;
        const size_t source = *state.tab_drag_source;
        // Starts from the margins as they are now, so a target that changes halfway through
        // carries on smoothly instead of jumping.
        gap_from_ = gap_shown_;
        gap_to_ = tab_gap_margins(count, source, state.tab_drop_target,
                                  tab_drag_gap(shell.tabs[source].label));
        source_from_ = source_shown_;
        // The dragged tab shrinks to nothing while the gap opens at the place where it would land.
        source_to_ = 0.0f;
        gap_animation_->stop();
        gap_animation_->start();
    }
    place_tabs();
}

// Lays the tabs out from left to right, then the add button. Two tabs of 120 px without margins
// sit at x = 2 and x = 2 + 120 + 2 = 124, and the button at 248.
void TabStrip::place_tabs() {
    int x = 2;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        StripTab* tab = tabs_[i];
        const TabGap margin = i < gap_shown_.size() ? gap_shown_[i] : TabGap{};
        x += static_cast<int>(margin.left);
        int width = tab->natural();
        if (dragging_ && drag_source_ == i) width = static_cast<int>(width * source_shown_);
        tab->setGeometry(x, 0, width, height());
        // A fully collapsed source tab is hidden, which also makes tab_at() pass over it.
        tab->setVisible(width > 0);
        x += width + static_cast<int>(margin.right) + kTabSpacing;
    }
    add_button_->move(x + 2, (height() - add_button_->height()) / 2);
    // sizeHint() is derived from where the add button now stands, so the surrounding layout has to
    // ask for it again.
    updateGeometry();
}

QSize TabStrip::sizeHint() const { return {add_button_->geometry().right() + 4, kStripHeight}; }

void TabStrip::resizeEvent(QResizeEvent*) { place_tabs(); }

// The spans include the margins, so an opened gap belongs to its tab and drop positions leave no
// hole there. A tab at x = 164, 120 px wide, with a left margin of 40 gives a span starting at 124
// and 160 px wide.
std::vector<TabSpan> TabStrip::tab_spans() const {
    std::vector<TabSpan> spans;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const TabGap margin = i < gap_shown_.size() ? gap_shown_[i] : TabGap{};
        const QRect g = tabs_[i]->geometry();
        spans.push_back({g.left() - margin.left, g.width() + margin.left + margin.right});
    }
    return spans;
}

std::optional<size_t> TabStrip::tab_at(QPoint pos) const {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i]->isVisible() && tabs_[i]->geometry().contains(pos)) return i;
    }
    return std::nullopt;
}

size_t TabStrip::drop_position(int x) const {
    const std::vector<TabSpan> spans = tab_spans();
    // When no target is found the answer is the number of tabs, the position after the last one.
    return tab_drop_target(static_cast<float>(x), spans, true).value_or(spans.size());
}

namespace {

QString drag_mime() { return QString::fromLatin1(kWsTabDragMime.data(), kWsTabDragMime.size()); }

}  // namespace

void TabStrip::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(drag_mime())) return event->ignore();
    event->acceptProposedAction();
    // Sets the drop target on entry already, so the gap doesn't wait for the first move.
    dragMoveEvent(event);
}

void TabStrip::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(drag_mime()) || !workspace_) return event->ignore();
    event->acceptProposedAction();
    const size_t target = drop_position(event->position().toPoint().x());
    workspace_->update([target](WorkspaceState& s) { set_tab_drop_target(s, target); });
}

void TabStrip::dragLeaveEvent(QDragLeaveEvent*) {
    if (workspace_) {
        // Clears the target but leaves the drag source in the state, since the pointer may come
        // back before the button is released.
        workspace_->update([](WorkspaceState& s) { set_tab_drop_target(s, std::nullopt); });
    }
}

void TabStrip::dropEvent(QDropEvent* event) {
    if (!workspace_) return;
    const std::string payload = event->mimeData()->data(drag_mime()).toStdString();
    // The payload is checked against the present number of tabs; if it yields no index the drop is
    // refused.
    const auto from = ws_tab_drag_index(payload, tabs_.size());
    if (!from) return event->ignore();
    event->acceptProposedAction();
    // Worked out before the update, while the tabs still stand where the user saw them on release.
    const size_t target = drop_position(event->position().toPoint().x());
    workspace_->update([from, target](WorkspaceState& s) {
        set_tab_drop_target(s, target);
        drop_dragged_tab(s, *from);
    });
}

void TabStrip::start_drag(size_t index) {
    if (!workspace_ || index >= tabs_.size()) return;
    const WorkspaceState& state = workspace_->state();
    const WsTabDrag payload = make_ws_tab_drag(
        *state.center_shell, index, state.current_settings.workspace_tab_style, current_palette());
    auto* mime = new QMimeData;
    mime->setData(drag_mime(), QByteArray::fromStdString(ws_tab_drag_payload(payload)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Ghost and hot spot are taken before dragging_ is set, while the tab still has its full
    // width.
    const int width = tabs_[index]->natural();
    drag->setPixmap(drag_ghost(payload, width, devicePixelRatioF()));
    // The 8 makes up for the ghost's transparent shadow margin: a pointer 30 px into the tab
    // becomes 38 px into the picture.
    drag->setHotSpot(tabs_[index]->mapFromGlobal(QCursor::pos()) + QPoint(8, 8));
    // Must precede the update, because sync() opens a gap only if this flag and the drag source
    // are both set.
    dragging_ = true;
    workspace_->update([index](WorkspaceState& s) { s.tab_drag_source = index; });
    // Blocks until the drop or the cancellation, and the strip's own drag and drop events are
    // handled inside this call.
    drag->exec(Qt::MoveAction);
    // Cleared before the last update so that a sync after it sees no drag and resets the margins.
    // end_tab_drag() runs after a cancelled drag as well; the workspace is tested again because
    // other events ran meanwhile.
    dragging_ = false;
    if (workspace_) workspace_->update([](WorkspaceState& s) { end_tab_drag(s); });
}

QPixmap TabStrip::drag_ghost(const WsTabDrag& drag, int width, qreal ratio) {
    constexpr int kShadow = 8;
    const int w = std::clamp(width, static_cast<int>(kTabMinWidth), static_cast<int>(kTabMaxWidth));
    // Allocated in device pixels, then drawn in logical ones: 120 px wide at a ratio of 2 makes
    // (120 + 16) * 2 = 272 by (28 + 16) * 2 = 88.
    QPixmap pixmap(QSize(w + 2 * kShadow, kTabHeight + 2 * kShadow) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so the margin around the card must be cleared
    // explicitly.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Raised by 2 px, leaving 6 px above the card and 10 below for the shadow.
    const QRect box(kShadow, kShadow - 2, w, kTabHeight);
    paint_box_shadow(painter, QRectF(box), 6, shadow_medium(current_palette()));
    QPainterPath card;
    card.addRoundedRect(QRectF(box), 6, 6);
    painter.fillPath(card, palette_qcolor(PaletteToken::Raised));
    const TabLook look{
        .label = QString::fromStdString(drag.label),
        .index = drag.index,
        .badge_bg = to_qcolor(drag.badge_bg),
        .badge_fg = to_qcolor(drag.badge_fg),
        .variant = drag.variant,
        .pinned = drag.pinned,
        .active = drag.active,
    };
    paint_tab(painter, box, look, label_font(nullptr));
    NumberBadge badge(look.badge_bg, look.badge_fg, QString::fromLatin1(kit_mono_family),
                      look.index);
    // Renders a badge that is never shown on screen. With DrawChildren alone, Qt doesn't fill the
    // widget's window background behind it.
    badge.render(&painter, badge_rect(box).topLeft(), QRegion(), QWidget::DrawChildren);
    // The ghost has no close button widget, so the cross is painted in, except for a pinned tab,
    // which has none.
    if (!drag.pinned) {
        painter.drawPixmap(
            box.right() - kPadRight - kCloseSlot + 4, box.top() + (kTabHeight - 12) / 2,
            stroke_icon(StrokeIcon::cross, 12, palette_qcolor(PaletteToken::Muted), ratio));
    }
    return pixmap;
}

}  // namespace tovimar
