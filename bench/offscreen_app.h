#pragma once
// The one QApplication of a view benchmark, on the offscreen platform unless one was chosen. It is
// never destroyed: at exit Qt's own globals may already be gone.

#include <QApplication>

namespace tovimar::bench {

inline QApplication& offscreen_app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

}  // namespace tovimar::bench
