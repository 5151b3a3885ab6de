/*
 * Builds the separate rows of a dialog card, each a widget with its layout already set, to which
 * the caller adds its own content. Placement rests on stretch: the header's title and the footer's
 * leading spacer take the spare width and push later additions to the right. Theme colours go
 * through the follow_theme helpers rather than being fixed at construction.
 */
#include "kit/dialog_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/applied_palette.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "kit/truncate.h"
#include "settings/dialog_footer_color.h"

namespace tovimar {

QWidget* make_dialog_header(const QString& title, QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 10, 0);
    row->setSpacing(10);
    auto* label = new QLabel(title, header);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // A long title gives way before the appended close button does.
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The only item with stretch, so widgets appended later keep their own width at the right end.
    row->addWidget(label, 1);
    return header;
}

void add_dialog_close_button(QWidget* header, const QString& id, std::function<void()> close) {
    auto* button = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header);
    button->setObjectName(id);
    show_stroke_icon(button, StrokeIcon::cross, 14, PaletteToken::Muted);
    // With the header as context, the connection ends when the header is destroyed, and `close` is
    // not run after that.
    QObject::connect(button, &QAbstractButton::clicked, header, std::move(close));
    // Needs a header that already has a layout, as make_dialog_header gives it; buttons appear in
    // the order of the calls.
    header->layout()->addWidget(button);
}

QWidget* make_dialog_body(int rem, QWidget* parent) {
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    // No top margin, so content starts right at the body's upper edge. A rem of 16 gives 16 px
    // below and 8 px between items.
    column->setContentsMargins(20, 0, 20, rem);
    column->setSpacing(rem / 2);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return body;
}

QWidget* make_dialog_footer(int rem, QWidget* parent) {
    auto* footer = new QWidget(parent);
    footer->setObjectName("dialog-footer");
    footer->setFixedHeight(56);
    // Has Qt paint the style sheet's background and border on this bare widget.
    footer->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and border off the buttons inside. HexArgb writes the
    // alpha too, which name() would drop by default.
    follow_theme_sheet(footer, [] {
        return QStringLiteral("#dialog-footer { background: %1; border-top: 1px solid %2; }")
            .arg(to_qcolor(dialog_footer_color(current_palette())).name(QColor::HexArgb),
                 palette_qcolor(PaletteToken::Border).name(QColor::HexArgb));
    });
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(rem, 0, rem, 0);
    row->setSpacing(rem / 2);
    // Must be the first item: buttons added after it pack at the right.
    row->addStretch(1);
    return footer;
}

OverlayHint::OverlayHint(const QString& text, PaletteToken colour, QWidget* parent)
    : QLabel(text, parent) {
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    follow_theme_role(this, colour);
    setWordWrap(false);
}

// Replaces QLabel's painting, which would clip a long text without an ellipsis. The pen is read
// from the palette, so the hint follows whatever ink is set there.
void OverlayHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    div_truncate(painter, rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tovimar
