/*
 * Runs the start as a chain of early exits: the first role that applies gives the exit code, and
 * what is left ends in the UI. A path to reveal goes to the instance that holds the bus port, or
 * is stored as the startup reveal path. The instance claim takes it out again if this process
 * turns out to be the second one.
 */
#include "app/app_main.h"

#include "app/dds_drop.h"
#include "app/startup_reveal.h"

namespace tovimar {
namespace {

// Sends over both carriers; fails only when the message cannot go or neither carrier took it.
int emit_on_bus(const std::string& kind, const std::string& path, const AppSteps& steps) {
    // Exit code 2 means the message itself was refused and nothing was sent; 1 means both carriers
    // failed.
    if (std::optional<std::string> problem = bus_message_problem(kind, path)) {
        steps.report_error("--emit: " + *problem);
        return 2;
    }
    // Both carriers are used before either result is looked at, so a success on the first does not
    // spare the second.
    const Status sent = steps.send_bus_message(kind, path);
    const Status dropped = steps.write_drop_file(kind, path);
    if (!sent && !dropped) {
        steps.report_error("--emit: " + sent.error().message + "; " + dropped.error().message);
        return 1;
    }
    return 0;
}

}  // namespace

int app_main(const std::vector<std::string>& args, const AppSteps& steps) {
    steps.install_panic_hook();

    const StartRoles roles = scan_start_roles(args);
    if (roles.register_install) return steps.register_install();
    if (roles.uninstall) return steps.uninstall(roles.remove_user_data);
    if (roles.relocate_from) {
        if (const std::optional<int> code = steps.finish_relocate(*roles.relocate_from)) {
            return *code;
        }
    }
    if (roles.indexer) return steps.run_indexer();
    if (roles.index_console) return steps.index_console(args);

    if (const std::optional<BusRequest> request = scan_bus_request(args)) {
        // Made absolute here, because a relative path would mean something else in the receiver's
        // working folder.
        const std::string path = absolute_bus_path(request->path, steps.working_folder());
        if (request->type == BusRequest::Type::Emit) return emit_on_bus(request->kind, path, steps);
        // A taken port counts as a running instance.
        if (!steps.first_bus_port_free()) {
            (void)steps.send_bus_message("reveal", path);
            return 0;
        }
        set_startup_reveal_path(path);
    }

    steps.migrate_config();
    steps.remove_data_tmp();

    const ChooserArgs chooser = parse_chooser_args(args);
    // A chooser start never claims the instance, so it can open beside a running one.
    if (!chooser.active() && steps.claim_instance() == InstanceClaim::Second) {
        const std::string path = take_startup_reveal_path().value_or("");
        (void)steps.send_bus_message("reveal", path);
        (void)steps.write_drop_file("reveal", path);
        return 0;
    }

    // A relaunch that fails falls through, and the start goes on without elevation.
    if (steps.run_as_administrator() && !steps.is_elevated() &&
        steps.relaunch_elevated(std::vector<std::string>(args.begin() + 1, args.end()))) {
        return 0;
    }

    steps.remove_update_leftovers();
    return steps.start_ui(chooser);
}

}  // namespace tovimar
