// The `tovimar` entry: console roles here, everything else in the full program.
#include <iostream>

#include "app/full_program.h"
#include "app/index_console.h"
#include "app/panic.h"
#include "platform/askpass_broker.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
    // Tested before the arguments are looked at: a code here means the helper role has run, and
    // the process ends with it.
    if (const std::optional<int> code = tovimar::run_askpass_helper_if_asked()) return *code;
    const std::vector<std::string> args(argv, argv + argc);
    if (tovimar::console_answers(args)) {
        tovimar::install_panic_hooks();
        return tovimar::run_index_console(args, std::cout);
    }
    // argv[0] stands in when the executable's path cannot be found.
    const std::string entry = tovimar::current_exe_path().value_or(argv[0]);
    return tovimar::exec_full_program(tovimar::full_program_beside(entry), argv);
}
