/*
 * Puts a command behind the terminal emulator's path and `-e`, then starts it detached; a missing
 * terminal comes back as an error before anything is started.
 */
#include "platform/terminal_launch.h"

#include "platform/process.h"
#include "platform/xdg_apps.h"

namespace tovimar {

Result<std::vector<std::string>> in_terminal(const std::vector<std::string>& argv) {
    const std::optional<std::string> terminal = find_terminal_emulator();
    if (!terminal) return Error{"no terminal emulator found"};
    std::vector<std::string> wrapped = {*terminal, "-e"};
    // Each argument stays an element of its own, so blanks inside one split nothing here.
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

Status start_in_terminal(const std::vector<std::string>& argv, const std::string& folder) {
    Result<std::vector<std::string>> wrapped = in_terminal(argv);
    if (!wrapped) return wrapped.error();
    ProcessSpec spec;
    spec.argv = std::move(wrapped).value();
    spec.working_dir = folder;
    return spawn_detached(spec);
}

}  // namespace tovimar
