/*
 * Builds a bare QMainWindow of 1024 by 700, not yet shown and owned by the caller.
 */
#include "app/ui/main_window.h"

#include <QMainWindow>

namespace tovimar {

std::unique_ptr<QMainWindow> make_main_window() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName("main-window");
    window->setWindowTitle("Tovimar");
    window->resize(1024, 700);
    return window;
}

}  // namespace tovimar
