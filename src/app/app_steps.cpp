// The real steps of the process entry.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/app_main.h"
#include "app/config_migration.h"
#include "app/dds_drop.h"
#include "app/dds_message.h"
#include "app/index_console.h"
#include "app/install_roles.h"
#include "app/panic.h"
#include "app/update_leftovers.h"
#include "data/app_settings.h"
#include "data/data_paths.h"
#include "platform/elevation.h"
#include "platform/instance_bus.h"
#include "platform/paths.h"
#include "search/indexer_service.h"

namespace tovimar {
namespace {

// The error_code form does not throw, for example when the folder has been deleted under the
// process.
std::string working_folder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string() : here.string();
}

void remove_folder_if_present(const std::string& path) {
    // lstat does not follow links: a link to a folder fails the S_ISDIR test and is left alone,
    // together with its target. Errors during removal are ignored, so the start goes on with
    // whatever could not be deleted.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Splits the path of the running program into folder and name and looks for leftovers there. Does
// nothing when either the path or its folder cannot be told. The environment value is a null
// pointer when the variable is unset.
void remove_update_leftovers_beside_exe() {
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return;
    const std::optional<std::string> folder = PathRules::parent(*exe);
    if (!folder) return;
    remove_update_leftovers(*folder, PathRules::last_component(*exe),
                            std::getenv("PIM_UPDATE_EXE_NAME"));
}

}  // namespace

// The designated initializers must stay in the order in which AppSteps declares its members, or
// this does not compile. Plain functions are stored as they are; lambdas adapt those that need a
// stream or another argument.
AppSteps standard_app_steps() {
    return {
        .install_panic_hook = install_panic_hooks,
        .register_install = [] { return run_register_install(std::cerr); },
        .uninstall = [](bool remove_user_data) { return run_uninstall(remove_user_data, std::cerr); },
        .finish_relocate =
            [](const std::string& old_folder) { return run_finish_relocate(old_folder, std::cerr); },
        .run_indexer = [] { return run_indexer_service(); },
        .index_console =
            [](const std::vector<std::string>& args) { return run_index_console(args, std::cout); },
        .send_bus_message = send_dds_message,
        .write_drop_file =
            [](const std::string& kind, const std::string& path) {
                // The drop folder is asked for on each write, so it need not be made earlier in
                // the start.
                return write_dds_drop_file(ensure_dds_drop_dir(), kind, path);
            },
        .working_folder = working_folder,
        .report_error = [](const std::string& text) { std::cerr << "tovimar: " << text << "\n"; },
        .first_bus_port_free = [] { return bind_loopback_udp(bus_first_port).ok(); },
        .migrate_config = [] { migrate_old_config(migration_places_from_environment()); },
        .remove_data_tmp = [] { remove_folder_if_present(data_tmp_dir()); },
        .claim_instance =
            [] {
                const InstanceClaim claim = claim_single_instance();
                // Asked after the claim, which it reports on. The problem is printed but does not
                // change the claim that is returned.
                if (const std::string problem = instance_claim_problem(); !problem.empty()) {
                    std::cerr << "tovimar: " << problem << "\n";
                }
                return claim;
            },
        .run_as_administrator = [] { return load_app_settings().run_as_administrator; },
        .is_elevated = is_process_elevated,
        .relaunch_elevated = relaunch_elevated,
        .remove_update_leftovers = remove_update_leftovers_beside_exe,
        .start_ui = [](const ChooserArgs&) { return 0; },
    };
}

}  // namespace tovimar
