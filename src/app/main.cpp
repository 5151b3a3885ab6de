/*
 * Decides what this process was started as before any window exists: an askpass helper and an
 * archive extraction return their own exit codes, and other starts go to `app_main`. The UI step
 * is supplied here, so QApplication is built only when that step runs.
 */
#include <sys/prctl.h>

#include <QApplication>

#include "app/app_main.h"
#include "app/ui/app_start.h"
#include "data/data_paths.h"
#include "ops/extract_archive.h"
#include "ops/extract_child.h"
#include "platform/askpass_broker.h"
#include "platform/elevation.h"
#include "platform/fs.h"
#include "remote/ssh_connection_reuse.h"

int main(int argc, char** argv) {
    // Started by the `tovimar` entry: the process keeps the name users know.
    ::prctl(PR_SET_NAME, "tovimar");
    // An ssh child asking for its password runs us as its askpass program.
    if (const std::optional<int> code = tovimar::run_askpass_helper_if_asked()) return *code;
    // Set ahead of the extraction branch, so the owner is in place when that role creates files.
    if (const auto user = tovimar::elevating_user_id()) {
        tovimar::set_created_files_owner(tovimar::CreatedFilesOwner{*user, tovimar::data_dir()});
    }
    if (argc > 1 && std::string_view(argv[1]) == tovimar::kExtractArchiveSwitch) {
        return tovimar::run_extract_role(std::vector<std::string>(argv + 1, argv + argc),
                                         tovimar::extract_archive);
    }
    tovimar::AppSteps steps = tovimar::standard_app_steps();
    steps.start_ui = [&](const tovimar::ChooserArgs& chooser) {
        // QApplication keeps referring to `argc` and `argv`; as parameters of `main` they outlive
        // it.
        QApplication app(argc, argv);
        tovimar::open_main_window(app, chooser);
        const int code = app.exec();
        tovimar::end_remote_masters();
        return code;
    };
    return tovimar::app_main(std::vector<std::string>(argv, argv + argc), steps);
}
