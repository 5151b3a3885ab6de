/*
 * Shows the mascot's current message as a box of child widgets with a hand-painted frame.
 * `show_for` is the way in: it rebuilds the children when the message's key changes, works out the
 * widget's rectangle, and stores the placement and the countdown fraction. `paintEvent` later
 * draws shadow, pointer, box and bar from those two stored values, so they must be set before a
 * repaint is asked for. Presses and hovering leave through the `BubbleActions` callbacks; the
 * bubble changes no companion state itself.
 */
#include "view/ui/mascot_bubble.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/box_shadow.h"
#include "kit/font_px.h"
#include "kit/icon_button.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/pill_label.h"
#include "kit/qt_text.h"
#include "kit/text_lines.h"
#include "kit/theme_follow.h"
#include "settings/shadows.h"
#include "view/model/companion_messages.h"
#include "view/ui/toast_kind_look.h"

namespace tovimar {
namespace {

// The widget is larger than the visible box by this ring, as painting outside a widget is cut off.
// `box()`, the layout margins, the geometry in `show_for` and `paintEvent` all take off the same
// ring.
constexpr int kRoom = 6;  // around the box: the pointer pokes 5 px out of it
constexpr int kRadius = 10;
// Both widths are those of the box. `rebuild` adds the ring on two sides, so the widget is between
// 192 and 312 px wide.
constexpr int kMaxWidth = 300;
constexpr int kMinWidth = 180;
constexpr int kPointer = 12;

// Empties the layout from the inside out. A nested layout is its own item, so its `widget()` is
// null and `delete item` removes the layout itself. Widgets are deleted at once, so none of the
// old ones is left beside the new content when it is measured.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) clear_layout(inner);
        delete item->widget();
        delete item;
    }
}

// Wrapping makes the label's height depend on its width, which is why `show_for` asks the layout
// for a height at the chosen width. `weight` is on the QFont scale: 400 is normal, 600 demi-bold.
QLabel* text_label(const std::string& text, double px, int weight, PaletteToken colour,
                   QWidget* parent) {
    auto* label = new QLabel(qs(text), parent);
    QFont font = font_at_px(label->font(), px, parent);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    label->setWordWrap(true);
    follow_theme_role(label, colour);
    return label;
}

// Identifies what the children were built from. The same text shown a second time has another
// start time and so another key, and a changed badge text alone also leads to a rebuild. The
// detail and the button flags are not part of the key. Needs `c.bubble` to be set.
std::string bubble_key(const CompanionState& c) {
    const CompanionBubble& b = *c.bubble;
    return std::to_string(b.shown_at.time_since_epoch().count()) + "|" + b.message.text + "|" +
           companion_badge_text(c);
}

}  // namespace

MascotBubble::MascotBubble(BubbleActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("pim-bub");
    setAttribute(Qt::WA_StyledBackground, false);
    // `rebuild` casts `layout()` back to QHBoxLayout, so the top layout has to stay of this type.
    auto* row = new QHBoxLayout(this);
    row->setSpacing(9);
    hide();
}

QMargins MascotBubble::margins() const { return {kRoom, kRoom, kRoom, kRoom}; }

// Replaces all children. A short line gets the text and perhaps the badge; other messages also get
// the icon, the close button and, where the message has them, the detail and the action buttons.
// `short_line_` is set first because the branches below depend on it.
void MascotBubble::rebuild(const CompanionState& c) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    clear_layout(row);
    const CompanionMessage& m = c.bubble->message;
    short_line_ = m.short_line;
    if (short_line_) {
        row->setContentsMargins(kRoom + 11, kRoom + 7, kRoom + 8, kRoom + 7);
    } else {
        row->setContentsMargins(kRoom + 12, kRoom + 10, kRoom + 8, kRoom + 10);
        const KindLook look = toast_kind_look(m.kind);
        auto* icon = new QLabel(this);
        icon->setObjectName("pim-bub-icon");
        icon->setFixedSize(18, 18);
        icon->setPixmap(stroke_icon(look.icon, 18, palette_qcolor(look.colour), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title_row = new QHBoxLayout;
    title_row->setSpacing(6);
    QLabel* title = text_label(m.text, 13, 600, PaletteToken::Text, this);
    title->setObjectName("pim-bub-text");
    title_row->addWidget(title, 1);
    const std::string badge_text = companion_badge_text(c);
    if (!badge_text.empty()) {
        PillStyle style;
        style.fill = palette_qcolor(PaletteToken::Accent);
        style.ink = palette_qcolor(PaletteToken::AccentFg);
        style.text_px = 10.5;
        style.weight = 700;
        style.height = 18;
        style.padding = 6;
        auto* badge = new PillLabel("pim-bub-badge", style, this);
        badge->set_text(qs(badge_text));
        title_row->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(title_row);
    if (!short_line_ && !m.detail.empty()) {
        QLabel* detail = text_label(m.detail, 12.5, 400, PaletteToken::Muted, this);
        detail->setObjectName("pim-bub-detail");
        column->addWidget(detail);
    }
    if (!short_line_ && bubble_has_actions(m)) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(6);
        const auto add = [&](const char* id, const char* label, const std::function<void()>& act) {
            auto* button = new KitButton(qs(tovimar::tr(label)), ButtonStyle::plain, ButtonSize::small, this);
            button->setObjectName(id);
            // The lambda holds its own copy of `act`, as the reference parameter is gone by the
            // time of a press. An empty callback leaves the button without effect.
            connect(button, &QAbstractButton::clicked, this, [act] {
                if (act) act();
            });
            actions->addWidget(button);
        };
        if (m.undo_history_id) add("pimb-undo", "Undo", actions_.undo);
        if (m.offer_restart) add("pimb-restart", "Restart now", actions_.restart);
        if (m.offer_settings) add("pimb-settings", "Open Settings", actions_.settings);
        actions->addStretch(1);
        column->addSpacing(7);
        column->addLayout(actions);
    }
    row->addLayout(column, 1);
    if (!short_line_) {
        auto* close =
            new IconButton("pimb-x", StrokeIcon::cross, 22, 14, PaletteToken::Muted, this);
        close->on_press = [this] {
            if (actions_.close) actions_.close();
        };
        row->addWidget(close, 0, Qt::AlignTop);
    }
    const int room = 2 * kRoom;
    // A short line may shrink to its text, while other messages keep the minimum width even with
    // little text.
    setMinimumWidth(short_line_ ? 0 : kMinWidth + room);
    setMaximumWidth(kMaxWidth + room);
}

// Runs on every sync while a bubble is up, so it compares before it acts: no rebuild, move or
// repaint happens unless something differs. The rebuild comes first since the measured size
// depends on the children. `c` must hold both a bubble and a position.
void MascotBubble::show_for(const CompanionState& c, QSize window, bool countdown, MonoTime now) {
    const std::string key = bubble_key(c);
    const bool rebuilt = key != shown_key_;
    if (rebuilt) {
        shown_key_ = key;
        rebuild(c);
    }
    const CompanionMessage& m = c.bubble->message;
    placement_ = place_companion_bubble(m, *c.position, static_cast<float>(window.width()),
                                        static_cast<float>(window.height()));
    // With the countdown off the fraction is empty and no bar is drawn. `bar_` keeps a plain 0 for
    // that case for `countdown_fraction()`.
    const std::optional<float> bar =
        countdown ? companion_countdown_fraction(*c.bubble, now) : std::nullopt;
    const bool bar_moved = bar != bar_fraction_;
    bar_fraction_ = bar;
    bar_ = bar_fraction_.value_or(0);
    // Brings the layout up to date after a rebuild, before its size hints are read.
    layout()->activate();
    // A message with a hint of 400 px is held to 312, and its labels wrap. The height must then be
    // asked for at that width, since the plain size hint belongs to another width.
    const int width = std::clamp(sizeHint().width(), minimumWidth(), maximumWidth());
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                      : sizeHint().height();
    const int box_w = width - 2 * kRoom;
    const int box_h = height - 2 * kRoom;
    // The insets are measured to the box, not to the widget. In a window 1000 px wide with an
    // inset of 20 and a box of 288, a right-anchored box starts at 1000 - 20 - 288 = 692, and the
    // widget, with its ring, at 686.
    const int x = placement_.right_anchored
                      ? window.width() - static_cast<int>(placement_.side_inset) - box_w
                      : static_cast<int>(placement_.side_inset);
    const int y = placement_.below
                      ? static_cast<int>(placement_.top)
                      : window.height() - static_cast<int>(placement_.bottom_inset) - box_h;
    const QRect geometry(x - kRoom, y - kRoom, width, height);
    const bool moved = this->geometry() != geometry;
    if (moved) setGeometry(geometry);
    // Showing brings its own paint. A visible bubble is repainted here for new content, a new
    // place or a moved bar.
    if (!isVisible()) show();
    else if (rebuilt || moved || bar_moved) update();
}

void MascotBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(kRoom, kRoom, kRoom, kRoom));
    // The large shadow, drawn within the room around the box so that no edge of it is cut.
    std::vector<ShadowLayer> shadow = shadow_large(current_palette());
    for (ShadowLayer& layer : shadow) {
        layer.y = std::min(layer.y, 2);
        layer.blur = std::min(layer.blur, kRoom);
    }
    paint_box_shadow(painter, box, kRadius, shadow);
    const QColor raised = palette_qcolor(PaletteToken::Raised);

    // The pointer: a 9 × 9 square with rounded corners turned by 45° in a 12 × 12 px box.
    const qreal inset = placement_.pointer_inset;
    // `px` and `py` are the top left of the pointer's 12 px square. With the box from 6 to 294, a
    // right anchor and an inset of 20, `px` is 294 - 20 - 12 = 262. With `below` the pointer sits
    // on the upper edge, otherwise on the lower one, 5 px of its square outside the box.
    const qreal px = placement_.right_anchored ? box.right() - inset - kPointer : box.left() + inset;
    const qreal py = placement_.below ? box.top() - 5 : box.bottom() + 5 - kPointer;
    painter.save();
    painter.translate(px + kPointer / 2.0, py + kPointer / 2.0);
    painter.rotate(45);
    QPainterPath diamond;
    diamond.addRoundedRect(QRectF(-4.5, -4.5, 9, 9), 1.5, 1.5);
    painter.setPen(QPen(palette_qcolor(PaletteToken::Border), 1));
    painter.setBrush(raised);
    painter.drawPath(diamond);
    painter.restore();

    QPainterPath path;
    // Half a pixel inwards, so that the 1 px pen covers whole pixels instead of blurring over two.
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setPen(QPen(palette_qcolor(PaletteToken::Border), 1));
    painter.setBrush(raised);
    painter.drawPath(path);
    // The box's border stops where the pointer joins it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(raised);
    // A strip 7 px wide, centred on the pointer, painted in the fill colour over the border. It
    // has to come after the box, whose border would otherwise run across the pointer's base.
    const qreal join_y = placement_.below ? box.top() : box.bottom() - 2;
    painter.drawRect(QRectF(px + 2.5, join_y, kPointer - 5, 2));

    if (bar_fraction_) {
        // The track keeps 10 px from each side, the corner radius, so the bar stays clear of the
        // rounding. In a box of 288 px the track is 268, and a fraction of 0.25 fills 67 px.
        const QRectF track(box.left() + 10, box.bottom() - 2, box.width() - 20, 2);
        painter.setOpacity(0.55);
        painter.setBrush(palette_qcolor(PaletteToken::Accent));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * *bar_fraction_, 2),
                                1, 1);
    }
}

// The ring belongs to the widget, so the mouse over the shadow counts as hovering too.
void MascotBubble::enterEvent(QEnterEvent*) {
    if (actions_.hover) actions_.hover(true);
}

void MascotBubble::leaveEvent(QEvent*) {
    if (actions_.hover) actions_.hover(false);
}

}  // namespace tovimar
