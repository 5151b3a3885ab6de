#pragma once
// The process entry: tests the command line's roles in their fixed order, hands bus requests to
// a running instance, prepares `Data`, takes the single-instance lock and starts the UI. Every
// step is injected so that the order itself is testable; `standard_app_steps` gives the real ones.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/start_args.h"
#include "platform/result.h"
#include "platform/single_instance.h"

namespace tovimar {

struct AppSteps {
    std::function<void()> install_panic_hook;
    std::function<int()> register_install;
    std::function<int(bool remove_user_data)> uninstall;
    // An exit code ends the start; none goes on.
    std::function<std::optional<int>(const std::string& old_folder)> finish_relocate;
    std::function<int()> run_indexer;
    std::function<int(const std::vector<std::string>& args)> index_console;
    std::function<Status(const std::string& kind, const std::string& path)> send_bus_message;
    std::function<Status(const std::string& kind, const std::string& path)> write_drop_file;
    std::function<std::string()> working_folder;  // "" when it cannot be told
    std::function<void(const std::string& text)> report_error;  // default: standard error
    std::function<bool()> first_bus_port_free;
    std::function<void()> migrate_config;
    std::function<void()> remove_data_tmp;
    std::function<InstanceClaim()> claim_instance;
    std::function<bool()> run_as_administrator;  // the setting
    std::function<bool()> is_elevated;
    std::function<bool(const std::vector<std::string>& args)> relaunch_elevated;
    std::function<void()> remove_update_leftovers;
    std::function<int(const ChooserArgs& chooser)> start_ui;
};

// Runs the start-up for `args` (the program path first) and gives the process's exit code.
int app_main(const std::vector<std::string>& args, const AppSteps& steps);

// The real steps; `start_ui` is left for the caller.
AppSteps standard_app_steps();

}  // namespace tovimar
