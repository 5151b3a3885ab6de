#include <QApplication>
#include <QMainWindow>

#include "app/ui/main_window.h"
#include "data/app_log.h"

int main(int argc, char** argv) {
    tovimar::open_app_log();
    QApplication app(argc, argv);
    auto window = tovimar::make_main_window();
    window->show();
    return app.exec();
}
