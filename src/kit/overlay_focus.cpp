#include "kit/overlay_focus.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <vector>

#include "kit/focus_return.h"
#include "kit/overlay_layer.h"

namespace tovimar {
namespace {

std::vector<OverlayLayer*>& tracked_layers() {
    static std::vector<OverlayLayer*> layers;
    return layers;
}

// Qt would hand the keyboard of a hiding layer to the next widget of the window's focus chain,
// wherever that is; the widget beneath the layer takes it instead.
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget* layer) : QObject(layer), layer_(layer) {
        layer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == layer_ && event->type() == QEvent::Hide &&
            layer_->isAncestorOf(QApplication::focusWidget())) {
            return_focus_upwards(layer_);
        }
        return false;
    }

private:
    QWidget* layer_;
};

}  // namespace

void track_overlay_layer(OverlayLayer* layer) {
    tracked_layers().push_back(layer);
    QObject::connect(layer, &QObject::destroyed, [layer] { std::erase(tracked_layers(), layer); });
    new HideWatch(layer);
}

OverlayLayer* shown_overlay_layer(const QWidget* window) {
    OverlayLayer* top = nullptr;
    for (OverlayLayer* layer : tracked_layers()) {
        if (layer->window() != window || !layer->isVisible()) continue;
        // Siblings stack in child order: the later one is drawn above.
        const QWidget* parent = layer->parentWidget();
        if (!top || (parent && parent == top->parentWidget() &&
                     parent->children().indexOf(layer) > parent->children().indexOf(top))) {
            top = layer;
        }
    }
    return top;
}

bool step_overlay_focus(const OverlayLayer& layer, bool next) {
    // A layer that draws its own panel walks its own children.
    const QWidget* scope = layer.panel();
    if (!scope) scope = &layer;
    std::vector<QWidget*> controls;
    for (QWidget* w = scope->nextInFocusChain(); w && w != scope; w = w->nextInFocusChain()) {
        if (scope->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            controls.push_back(w);
        }
    }
    if (controls.empty()) return false;
    const auto at = std::find(controls.begin(), controls.end(), QApplication::focusWidget());
    size_t index = next ? 0 : controls.size() - 1;
    if (at != controls.end()) {
        const size_t now = size_t(at - controls.begin());
        index = (now + (next ? 1 : controls.size() - 1)) % controls.size();
    }
    controls[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void focus_overlay_first(const OverlayLayer& layer, QWidget* first) {
    // A panel built again leaves the old one, focus and all, until it is deleted.
    const QWidget* panel = layer.panel();
    if (first && !(panel && panel->isAncestorOf(QApplication::focusWidget()))) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tovimar
