/*
 * A self-painted row with an icon, a label and, when given, a tag at the right edge, a size text
 * and a usage bar. The setters only store values, and paintEvent works out the whole layout from
 * them each time, taking the tag's width off the right before it places the label. A left press
 * runs the callback given to the constructor.
 */
#include "left_dock/ui/place_row.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "kit/kit_colors.h"
#include "kit/truncate.h"

namespace tovimar {

PlaceRow::PlaceRow(const QString& id, StrokeIcon icon, const QString& label,
                   std::function<void()> on_press, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(label), on_press_(std::move(on_press)) {
    setObjectName(id);
    setFixedHeight(28);
    setCursor(Qt::ArrowCursor);
}

void PlaceRow::set_highlighted(bool on) {
    if (on != highlighted_) update();
    highlighted_ = on;
}

// Shows with the next paint; it does not ask for one itself.
void PlaceRow::set_muted(bool on) { muted_ = on; }

// `fill` is the used share from 0 to 1 and is not clamped here. A skipped change is not stored, so
// small steps add up against the last accepted value: from 0.5000, 0.5005 is skipped and 0.5012 is
// taken. The first call raises the row from 28 to 40 px to make room for the bar, and it keeps
// that height.
void PlaceRow::set_usage(const QString& size_text, double fill, bool alarming) {
    // A change below a tenth of a percent moves no pixel of the bar.
    if (fill_ && std::abs(*fill_ - fill) < 0.001 && size_text == size_text_ && alarming == alarming_) {
        return;
    }
    size_text_ = size_text;
    fill_ = fill;
    alarming_ = alarming;
    setFixedHeight(40);
    update();
}

void PlaceRow::set_tag(const QString& tag) { tag_ = tag; }

// Works on the label as it stands now, so repeated turns build on each other; the tag and the size
// text are left alone.
void PlaceRow::turn_texts(const TextTurn& turn) {
    label_ = turn(label_);
    update();
}

void PlaceRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect frame = rect().adjusted(6, 0, -6, 0);
    if (highlighted_ || hovered_) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette_qcolor(highlighted_ ? PaletteToken::Sel : PaletteToken::Hover));
        p.drawRoundedRect(frame, 6, 6);
    }
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    const int mid = height() / 2;
    p.drawPixmap(frame.left() + 8, mid - 7, stroke_icon(icon_, 14, muted, devicePixelRatioF()));
    QFont font = this->font();
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // Frame margin 6, padding 8, icon 14 and gap 8 put the text at x = 36.
    const int left = frame.left() + 8 + 14 + 8;
    int right = frame.right() - 8;
    if (!tag_.isEmpty()) {
        QFont small = font;
        small.setPixelSize(11);
        p.setFont(small);
        p.setPen(palette_qcolor(PaletteToken::Faint));
        const int w = QFontMetrics(small).horizontalAdvance(tag_);
        p.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter, tag_);
        // Label, size text and bar all end before the tag, with a gap of 6 px.
        right -= w + 6;
        p.setFont(font);
    }
    // In a 40 px row mid is 20, so the text takes 6 to 28 and the bar 29 to 33. Without usage the
    // text is centred in the full height.
    const int text_top = fill_ ? mid - 14 : 0;
    const int text_height = fill_ ? 22 : height();
    QString shown = label_;
    // The two spaces are measured with the label and so form the gap before the size text.
    if (!size_text_.isEmpty()) shown += "  ";
    const int label_width = metrics.horizontalAdvance(shown);
    const int avail = std::max(0, right - left);
    p.setPen(muted_ ? muted : palette_qcolor(PaletteToken::Text));
    div_truncate(p, QRect(left, text_top, avail, text_height), Qt::AlignVCenter | Qt::AlignLeft,
                 shown);
    // The size text gets only what the label leaves over: it is cut to fit, or left out when
    // nothing remains.
    if (!size_text_.isEmpty() && label_width < avail) {
        QFont mono("monospace");
        mono.setPixelSize(11);
        p.setFont(mono);
        p.setPen(muted);
        p.drawText(QRect(left + label_width, text_top, avail - label_width, text_height),
                   Qt::AlignVCenter | Qt::AlignLeft,
                   div_truncate(size_text_, QFontMetrics(mono), avail - label_width));
    }
    if (fill_) {
        const QRectF bar(left, mid + 9, avail, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(palette_qcolor(PaletteToken::Border));
        p.drawRoundedRect(bar, 2, 2);
        QColor colour = palette_qcolor(alarming_ ? PaletteToken::Danger : PaletteToken::Text);
        if (!alarming_) colour.setAlphaF(colour.alphaF() * 0.7f);
        p.setBrush(colour);
        // The filled part is a share of the track: 0.25 of 200 px paints 50.
        p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * *fill_, bar.height()), 2, 2);
    }
}

void PlaceRow::mousePressEvent(QMouseEvent* event) {
    // Acts as the button goes down, and an empty callback makes the row inert.
    if (event->button() == Qt::LeftButton && on_press_) on_press_();
}

void PlaceRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PlaceRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

}  // namespace tovimar
