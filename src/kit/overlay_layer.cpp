#include "kit/overlay_layer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace tovimar {
namespace {

constexpr int popup_top_padding = 72;

}  // namespace

MouseSink::MouseSink(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_NoMousePropagation); }

void MouseSink::mousePressEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void MouseSink::wheelEvent(QWheelEvent* event) { event->accept(); }

OverlayPanel::OverlayPanel(const QString& id, int radius, QWidget* parent)
    : MouseSink(parent), radius_(radius) {
    setObjectName(id);
}

void OverlayPanel::set_colors(QColor background, QColor border) {
    background_ = background;
    border_ = border;
    update();
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    painter.fillPath(path, background_);
    painter.setPen(QPen(border_, 1));
    painter.drawPath(path);
}

OverlayLayer::OverlayLayer(const QString& id, Placement placement, QWidget* parent)
    : MouseSink(parent), placement_(placement) {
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
    return false;
}

void OverlayLayer::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), scrim_); }

void OverlayLayer::resizeEvent(QResizeEvent*) { place_panel(); }

void OverlayLayer::place_panel() {
    if (!panel_) return;
    const QSize size = panel_->sizeHint().boundedTo(this->size()).expandedTo(panel_->minimumSize());
    panel_->resize(size);
    const int x = (width() - size.width()) / 2;
    const int y =
        placement_ == Placement::centred ? (height() - size.height()) / 2 : popup_top_padding;
    panel_->move(x + qRound(offset_.x()), y + qRound(offset_.y()));
}

void OverlayLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit pressed_outside();
}

}  // namespace tovimar
