/*
 * Decides whether the small entry can answer a start itself, and otherwise finds the full
 * program's path and replaces the process with it.
 */
#include "app/full_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/start_args.h"
#include "platform/paths.h"

namespace tovimar {

bool console_answers(const std::vector<std::string>& args) {
    const StartRoles roles = scan_start_roles(args);
    return roles.index_console && !roles.register_install && !roles.uninstall &&
           !roles.relocate_from && !roles.indexer;
}

std::string full_program_beside(const std::string& entry) {
    return PathRules::folder_location(PathRules::parent(entry).value_or(".")) + full_program_name;
}

int exec_full_program(const std::string& program, char** argv) {
    ::execv(program.c_str(), argv);
    // Reached only when execv failed, since a successful call never returns.
    std::cerr << "tovimar: cannot start " << program << ": " << std::strerror(errno) << std::endl;
    return 127;
}

}  // namespace tovimar
