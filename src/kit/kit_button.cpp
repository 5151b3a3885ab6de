/*
 * Measures and paints a push button from its style, size, text and icon. The size hint and the
 * painting work out icon, gap and text widths in the same way, so a change to one must be made in
 * the other. Painting picks the colours by style and state first, then draws fill, border, icon,
 * text and focus ring in that order. Pressing and clicking are left to QAbstractButton.
 */
#include "kit/kit_button.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/focus_ring.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/overlay_focus.h"
#include "kit/overlay_layer.h"

namespace tovimar {

namespace {

int button_height(ButtonSize size) {
    switch (size) {
        case ButtonSize::extra_small:
            return 22;
        case ButtonSize::small:
            return 28;
        case ButtonSize::medium:
            return 32;
    }
    return 28;
}

}  // namespace

KitButton::KitButton(const QString& text, ButtonStyle style, ButtonSize size, QWidget* parent)
    : QAbstractButton(parent), style_(style), size_(size) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(size == ButtonSize::medium ? 14 : 13);
    f.setWeight(QFont::Medium);
    setFont(f);
}

void KitButton::set_icon(QPixmap icon) {
    icon_ = std::move(icon);
    // The icon's width counts in the size hint, so the layout has to ask again before the repaint.
    updateGeometry();
    update();
}

// A labelled medium button with 40 px of text and a 16 px icon is 40 + 16 + 6 + 24 = 86 wide.
// Without a label the padding is whatever makes it square: a small one with a 16 px icon pads 6 a
// side and comes to 28. The width never falls below the height.
QSize KitButton::sizeHint() const {
    const int h = button_height(size_);
    const int label = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    // The pixmap's size in layout units; on a 2x screen its raw pixel width would count double.
    const int icon = icon_.isNull() ? 0 : static_cast<int>(icon_.deviceIndependentSize().width());
    const int gap = label && icon ? 6 : 0;
    const int pad = label ? (size_ == ButtonSize::extra_small ? 8 : 12) : (h - icon) / 2;
    return {std::max(h, label + icon + gap + 2 * pad), h};
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hover = underMouse() && isEnabled();
    // Pressed goes before hovered, and a resting button adds nothing to the key, as in
    // "button.primary.hover.background".
    const QString state = isDown() ? ".active" : hover ? ".hover" : "";
    // The kit's role group of the style: "button", "button.primary" …
    const auto role = [](const QString& key) { return to_qcolor(kit_color(key.toStdString())); };
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    QColor ink = role("button.foreground");
    switch (style_) {
        case ButtonStyle::plain:
            fill = role("button" + state + ".background");
            border = role("border");
            break;
        case ButtonStyle::primary:
        case ButtonStyle::danger: {
            const QString group = style_ == ButtonStyle::primary ? "button.primary" : "button.danger";
            fill = role(group + state + ".background");
            ink = role(group + ".foreground");
            // The kit's hover and active fills equal the resting one: the state shows as a tint.
            if (hover) fill = fill.lighter(isDown() ? 95 : 110);
            break;
        }
        case ButtonStyle::ghost:
            if (hover) fill = role("button.secondary" + state + ".background");
            break;
    }
    if (ink_.isValid()) ink = ink_;
    // Stays in force to the end, so a disabled button's icon and text fade along with its fill.
    if (!isEnabled()) painter.setOpacity(0.5);
    QPainterPath path;
    // Half a pixel in, the 1 px border falls on whole pixels and is not cut off at the widget's
    // edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, fill);
    if (border.alpha() > 0) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
    const int icon_w = icon_.isNull() ? 0 : static_cast<int>(icon_.deviceIndependentSize().width());
    const int text_w = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    const int gap = icon_w && text_w ? 6 : 0;
    int x = (width() - icon_w - gap - text_w) / 2;
    if (icon_w) {
        // The width stands in for the height here, so icons are taken to be square.
        painter.drawPixmap(x, (height() - icon_w) / 2, icon_);
        x += icon_w + gap;
    }
    if (text_w) {
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, text_w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }
    // The keyboard's place in a dialog; elsewhere a button keeps its plain look.
    const OverlayLayer* dialog = hasFocus() ? shown_overlay_layer(window()) : nullptr;
    // Needs both the focus and a shown overlay layer that holds this button.
    if (dialog && dialog->isAncestorOf(this)) paint_focus_ring(painter, QRectF(rect()), 6);
}

void KitButton::set_ink(QColor ink) {
    ink_ = ink;
    update();
}

void KitButton::enterEvent(QEnterEvent*) { update(); }
void KitButton::leaveEvent(QEvent*) { update(); }

}  // namespace tovimar
