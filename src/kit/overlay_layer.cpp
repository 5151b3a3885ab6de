/*
 * Covers a parent widget with a scrim, places one panel on it and paints that panel's blurred
 * shadow around it. The layer filters the events of its parent, to keep its size, and of the
 * panel, to notice when it moves, resizes, shows or hides. Size, offset and panel changes go
 * through place_panel, which ends in follow_panel; that one asks for a repaint only around the old
 * and new shadow. paintEvent then takes the finished shadow from the pixmap cache, or has it drawn
 * on a miss.
 */
#include "kit/overlay_layer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "kit/applied_palette.h"
#include "kit/kit_colors.h"
#include "kit/overlay_focus.h"
#include "kit/theme_follow.h"

namespace tovimar {
namespace {

constexpr int popup_top_padding = 72;
constexpr int bottom_padding = 40;

// One black rounded rect, grown by `spread`, blurred like a CSS shadow (sigma = blur / 2), drawn
// at a quarter of the size, where three box passes approximate the Gaussian cheaply, and scaled
// back up.
QImage blurred_shape(QSize size, int radius, int blur, int spread) {
    constexpr int scale = 4;
    const int margin = kOverlayShadowMargin;
    const QSize full = size + QSize(2 * margin, 2 * margin);
    // Rounded up so that no edge is lost: a 400 × 300 panel gives 560 × 460 with its margins, and
    // 140 × 115 here.
    QImage small((full.width() + scale - 1) / scale, (full.height() + scale - 1) / scale,
                 QImage::Format_Alpha8);
    small.fill(0);
    {
        // The inner scope ends the painter before the passes below work on the raw pixels.
        QPainter painter(&small);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double corner = std::max(0, radius + spread);
        painter.drawRoundedRect(QRectF(double(margin - spread) / scale, double(margin - spread) / scale,
                                       double(size.width() + 2 * spread) / scale,
                                       double(size.height() + 2 * spread) / scale),
                                corner / scale, corner / scale);
    }
    // The box's half width is sigma at the reduced size, blur / 2 / 4, and at least 1. A blur of
    // 40 gives 5, so each pass averages 11 pixels.
    const int reach = std::max(1, blur / (2 * scale));
    const int w = small.width();
    const int h = small.height();
    std::vector<int> line(std::max(w, h));
    // Averages one row or column in place with a running sum, so the cost does not depend on the
    // reach. It reads from a copy in `line`, because `first` is overwritten on the way. Pixels
    // outside the image count as 0.
    const auto box = [&](uchar* first, int count, int step) {
        for (int i = 0; i < count; ++i) line[i] = first[i * step];
        int sum = 0;
        for (int i = -reach; i <= reach; ++i) sum += (i >= 0 && i < count) ? line[i] : 0;
        for (int i = 0; i < count; ++i) {
            first[i * step] = static_cast<uchar>(sum / (2 * reach + 1));
            const int out = i - reach;
            const int in = i + reach + 1;
            sum += (in < count ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) box(small.scanLine(y), w, 1);
        // Columns step by bytesPerLine, not by the width, since QImage pads its rows to 4 bytes.
        for (int x = 0; x < w; ++x)
            box(small.bits() + x, h, static_cast<int>(small.bytesPerLine()));
    }
    return small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QPixmap overlay_shadow(QSize panel, int radius, const std::vector<ShadowLayer>& layers) {
    // The key has to name everything that shapes the picture; a value left out would let one
    // shadow be returned for another.
    QString key = QStringLiteral("tovimar-overlay-shadow-%1x%2-%3")
                      .arg(panel.width())
                      .arg(panel.height())
                      .arg(radius);
    for (const ShadowLayer& layer : layers) {
        key += QStringLiteral("-%1/%2/%3/%4").arg(layer.alpha).arg(layer.y).arg(layer.blur).arg(layer.spread);
    }
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    const int margin = kOverlayShadowMargin;
    QImage image(panel + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        for (const ShadowLayer& layer : layers) {
            painter.setOpacity(layer.alpha);
            // The offset moves the shape inside an image of unchanged size, so whatever blur,
            // spread and y push past the margin is cut off.
            painter.drawImage(QPoint(0, layer.y),
                              blurred_shape(panel, radius, layer.blur, layer.spread));
        }
    }
    cached = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, cached);
    return cached;
}

// The attribute also stops mouse events without a handler here, such as moves, from going on to
// the parent.
MouseSink::MouseSink(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoMousePropagation); }

void MouseSink::mousePressEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::wheelEvent(QWheelEvent* event) { event->accept(); }

OverlayPanel::OverlayPanel(const QString& id, int radius, QWidget* parent)
    : MouseSink(parent), radius_(radius) {
    setObjectName(id);
    follow_theme(this, [this] {
        // Once set_colors has run, theme changes no longer touch this panel's colours; nothing
        // sets the flag back.
        if (own_colors_) return;
        background_ = palette_qcolor(PaletteToken::Raised);
        border_ = palette_qcolor(PaletteToken::Border);
        update();
    });
}

void OverlayPanel::set_colors(QColor background, QColor border) {
    own_colors_ = true;
    background_ = background;
    border_ = border;
    update();
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half a pixel so that the 1 px pen, centred on the path, covers whole pixels and
    // stays inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    painter.fillPath(path, background_);
    painter.setPen(QPen(border_, 1));
    painter.drawPath(path);
}

OverlayLayer::OverlayLayer(const QString& id, Placement placement, QWidget* parent)
    : MouseSink(parent), placement_(placement) {
    // Makes the layer known to shown_overlay_layer and has the keyboard handed on when it hides.
    track_overlay_layer(this);
    setObjectName(id);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
}

void OverlayLayer::set_panel(OverlayPanel* panel) {
    panel_ = panel;
    panel->setParent(this);
    panel->installEventFilter(this);
    // Needed because setParent hides the panel. While the layer itself is hidden, this only marks
    // the panel to appear with it.
    panel->show();
    place_panel();
}

void OverlayLayer::set_offset(QPointF offset) {
    offset_ = offset;
    place_panel();
}

void OverlayLayer::set_scrim(QColor scrim) {
    scrim_ = scrim;
    update();
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == panel_) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
            type == QEvent::Hide) {
            follow_panel();
        }
    }
    return false;
}

std::vector<ShadowLayer> OverlayLayer::shadow_layers() const {
    return shadow_.value_or(shadow_large(current_palette()));
}

void OverlayLayer::follow_panel() {
    // isHidden, unlike !isVisible, is false for a panel that merely waits in a hidden layer. A
    // hidden panel gives an invalid rect, so below only its old place is repainted.
    const QRect now = panel_->isHidden() ? QRect() : panel_->geometry();
    // Another palette's shadow is drawn again where it stands.
    if (now == panel_drawn_at_ && shadow_layers() == shadow_drawn_) return;
    // Only there does the layer change: what lies beneath the rest is not drawn again.
    const int margin = kOverlayShadowMargin;
    for (const QRect& shadow : {panel_drawn_at_, now}) {
        if (shadow.isValid()) update(shadow.adjusted(-margin, -margin, margin, margin));
    }
    panel_drawn_at_ = now;
}

void OverlayLayer::set_shadow(std::vector<ShadowLayer> layers) {
    shadow_ = std::move(layers);
    update();
}

void OverlayLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), scrim_);
    if (!panel_ || panel_->isHidden()) return;
    const QPoint corner = panel_->pos() - QPoint(kOverlayShadowMargin, kOverlayShadowMargin);
    // Remembered so that follow_panel can tell when the palette's shadow has changed although the
    // panel has not moved.
    shadow_drawn_ = shadow_layers();
    painter.drawPixmap(corner, overlay_shadow(panel_->size(), panel_->radius(), shadow_drawn_));
}

void OverlayLayer::resizeEvent(QResizeEvent*) { place_panel(); }

void OverlayLayer::place_panel() {
    if (!panel_) return;
    // The hint is cut to the layer, but the panel's minimum size wins over both. In an 800 × 600
    // layer, a hint of 900 × 400 with no minimum gives 800 × 400 at x = 0, and y is 100 centred,
    // 72 at the top or 160 at the bottom.
    const QSize size = panel_->sizeHint().boundedTo(this->size()).expandedTo(panel_->minimumSize());
    panel_->resize(size);
    const int x = (width() - size.width()) / 2;
    int y = popup_top_padding;
    if (placement_ == Placement::centred) y = (height() - size.height()) / 2;
    if (placement_ == Placement::bottom) y = height() - bottom_padding - size.height();
    panel_->move(x + qRound(offset_.x()), y + qRound(offset_.y()));
    follow_panel();  // also while hidden, when no move or resize event comes
}

void OverlayLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit pressed_outside();
}

}  // namespace tovimar
