#include <QApplication>
#include <QMainWindow>

#include "app/app_main.h"
#include "app/memory_sampler.h"
#include "app/panic.h"
#include "app/ui/main_window.h"
#include "data/app_log.h"
#include "data/data_paths.h"
#include "platform/elevation.h"
#include "platform/fs.h"

int main(int argc, char** argv) {
    if (const auto user = tovimar::elevating_user_id()) {
        tovimar::set_created_files_owner(tovimar::CreatedFilesOwner{*user, tovimar::data_dir()});
    }
    tovimar::AppSteps steps = tovimar::standard_app_steps();
    steps.start_ui = [&](const tovimar::ChooserArgs&) {
        tovimar::open_app_log();
        tovimar::install_logging_panic_hook();
        tovimar::start_memory_sampler();
        QApplication app(argc, argv);
        auto window = tovimar::make_main_window();
        window->show();
        return app.exec();
    };
    return tovimar::app_main(std::vector<std::string>(argv, argv + argc), steps);
}
