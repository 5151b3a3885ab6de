/*
 * Paints a fixed-size button by hand and builds a fresh menu on each click. show_value() turns the
 * value into a cached text, run by both set_value() and turn_texts(), and paintEvent() draws that
 * cache. Choosing an entry emits chosen() and leaves the shown text alone until set_value() is
 * called.
 */
#include "kit/dropdown_button.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "kit/kit_colors.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"

namespace tovimar {

DropdownButton::DropdownButton(const QString& name, std::vector<DropdownOption> options,
                               QWidget* parent)
    : QAbstractButton(parent), name_(name), options_(std::move(options)) {
    setObjectName("sel-" + name);
    setFixedSize(160, 28);
    setCursor(Qt::PointingHandCursor);
    setFont(font_at_px(font(), 12.5));
    connect(this, &QAbstractButton::clicked, this, &DropdownButton::open_menu);
}

void DropdownButton::set_value(const QString& value) {
    value_ = value;
    show_value();
}

void DropdownButton::turn_texts(const TextTurn& turn) {
    for (DropdownOption& option : options_) option.label = turn(option.label);
    show_value();
}

// The first option holding the value wins. The repaint is skipped when the resulting text is the
// one already shown.
void DropdownButton::show_value() {
    QString shown = value_;
    for (const DropdownOption& option : options_) {
        if (option.value == value_) {
            shown = option.label;
            break;
        }
    }
    if (shown == shown_) return;
    shown_ = shown;
    update();
}

void DropdownButton::open_menu() {
    auto* menu = new QMenu(this);
    // The menu is a child of the button, so without this each click would leave another one alive
    // until the button dies.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (size_t i = 0; i < options_.size(); ++i) {
        QAction* item = menu->addAction(options_[i].label);
        item->setObjectName(QStringLiteral("sel-%1-%2").arg(name_).arg(i));
        // The value is captured by copy, so the entry doesn't depend on `options_` while the menu
        // is open.
        connect(item, &QAction::triggered, this,
                [this, value = options_[i].value] { emit chosen(value); });
    }
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}

void DropdownButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset centres the 1 px border on whole pixels, so it stays sharp and inside
    // the widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(box, underMouse() ? palette_qcolor(PaletteToken::Hover)
                                       : palette_qcolor(PaletteToken::Bg));
    painter.setPen(QPen(palette_qcolor(PaletteToken::BorderStrong), 1));
    painter.drawPath(box);
    constexpr int padding = 10;
    constexpr int chevron = 12;
    constexpr int gap = 6;
    // At 160 px wide this leaves 160 - 20 - 12 - 6 = 122 px for text, and the chevron starts at x
    // = 138.
    const QRect text_box(padding, 0, width() - 2 * padding - chevron - gap, height());
    painter.setPen(palette_qcolor(PaletteToken::Text));
    painter.drawText(text_box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown_);
    painter.drawPixmap(width() - padding - chevron, (height() - chevron) / 2,
                       stroke_icon(StrokeIcon::chevron_down, chevron,
                                   palette_qcolor(PaletteToken::Muted), devicePixelRatioF()));
}

// The fill depends on underMouse(), so entering and leaving must each repaint.
void DropdownButton::enterEvent(QEnterEvent*) { update(); }
void DropdownButton::leaveEvent(QEvent*) { update(); }

}  // namespace tovimar
