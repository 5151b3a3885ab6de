/*
 * Keeps one layer per kind as a child of the root and raises the shown ones in enum order whenever
 * one is added or shown.
 */
#include "kit/overlay_host.h"

#include <QEvent>
#include <QWidget>

namespace tovimar {

OverlayHost::OverlayHost(QWidget* root) : QObject(root), root_(root) {}

void OverlayHost::add(OverlayKind kind, QWidget* layer) {
    layers_[static_cast<size_t>(kind)] = layer;
    // Read first, because setParent hides the widget.
    const bool shown = layer->isVisible();
    layer->setParent(root_);
    layer->setVisible(shown);  // explicitly: a hidden layer stays hidden when the root shows
    layer->installEventFilter(this);
    restack();
}

QWidget* OverlayHost::layer(OverlayKind kind) const {
    return layers_[static_cast<size_t>(kind)].data();
}

void OverlayHost::restack() {
    // Each raise puts its layer on top, so the last shown kind ends up highest.
    for (const QPointer<QWidget>& layer : layers_) {
        if (layer && !layer->isHidden()) layer->raise();
    }
}

bool OverlayHost::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) restack();
    return false;
}

}  // namespace tovimar
