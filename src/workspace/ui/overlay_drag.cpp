/*
 * Connects an overlay's drag to the workspace state: a left press on a handle records where the
 * move began, and presenting the overlay later reads back the offset that the moves have produced.
 */
#include "workspace/ui/overlay_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <string>

#include "kit/overlay_layer.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

bool begin_overlay_drag(StoryWorkspace* workspace, QObject* handle, QEvent* event,
                        std::string_view id) {
    if (!workspace || event->type() != QEvent::MouseButtonPress || !handle->isWidgetType()) {
        return false;
    }
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;
    auto* widget = static_cast<QWidget*>(handle);
    // Window coordinates, the space in which RootListeners::moved also reports the pointer, so the
    // start and the later positions can be compared even when the handle itself moves.
    const QPointF at = widget->mapTo(widget->window(), press->position());
    workspace->update_local([at, id = std::string(id)](WorkspaceState& s) {
        begin_overlay_move(s.overlay_moves, id, static_cast<float>(at.x()),
                           static_cast<float>(at.y()));
    });
    return true;
}

bool present_overlay(OverlayLayer& layer, const OverlayMoves& moves, std::string_view id) {
    const OverlayOffset offset = overlay_drag_offset(moves, id);
    layer.set_offset(QPointF(offset.x, offset.y));
    if (QWidget* host = layer.parentWidget()) layer.setGeometry(host->rect());
    if (QWidget* panel = layer.panel()) panel->adjustSize();
    // Read before show(), which would hide the difference the caller asks about.
    const bool was_hidden = !layer.isVisible();
    if (was_hidden) {
        layer.show();
        if (QWidget* host = layer.parentWidget()) host->update();
    }
    layer.raise();
    return was_hidden;
}

}  // namespace tovimar
