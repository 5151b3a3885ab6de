/*
 * Bundles the callbacks with which the pump raises or closes the window and copies a path; the
 * window ones do nothing once the window is destroyed.
 */
#include "workspace/ui/pump_window.h"

#include <QMetaObject>
#include <QPointer>

#include "platform/clipboard.h"

namespace tovimar {

PumpWindow pump_window_for(QWidget* window) {
    QPointer<QWidget> target(window);
    PumpWindow effects;
    effects.raise = [target] {
        if (!target) return;
        // raise() and activateWindow() do not restore a minimized window.
        if (target->isMinimized()) target->showNormal();
        target->raise();
        target->activateWindow();
    };
    effects.quit = [target] {
        if (target) QMetaObject::invokeMethod(target, &QWidget::close, Qt::QueuedConnection);
    };
    effects.copy_path = [](const std::string& path) { return set_clipboard_files({path}, false); };
    return effects;
}

}  // namespace tovimar
