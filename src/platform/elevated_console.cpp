/*
 * Wraps a shell line in a terminal and pkexec command, then starts it detached once both programs
 * are found, so nothing is started when either is missing.
 */
#include "platform/elevated_console.h"

#include <cstring>

#include "platform/process.h"
#include "platform/xdg_apps.h"

namespace tovimar {

std::vector<std::string> elevated_console_argv(const std::string& terminal,
                                               const std::string& pkexec, const ShellLine& line,
                                               const std::string& folder) {
    // "sh" fills $0 and the folder $1, so after the shift the line's items are $1 onwards. A
    // failed cd exits before the line can run in the wrong folder, and the newline keeps a
    // trailing # comment in the line from swallowing the exec.
    std::vector<std::string> argv{
        terminal,  "-e",  pkexec,
        "/bin/sh", "-c",  "cd -- \"$1\" || exit 1; shift; " + line.script + "\nexec /bin/sh",
        "sh",      folder};
    argv.insert(argv.end(), line.items.begin(), line.items.end());
    return argv;
}

Status start_elevated_console(const ShellLine& line, const std::string& folder) {
    const auto failed = [](const std::string& why) { return Error{"runas failed (" + why + ")"}; };
    const std::optional<std::string> pkexec = find_on_path("pkexec");
    if (!pkexec) return failed("pkexec is not installed");
    const std::optional<std::string> terminal = find_terminal_emulator();
    if (!terminal) return failed("no terminal emulator");
    ProcessSpec spec;
    spec.argv = elevated_console_argv(*terminal, *pkexec, line, folder);
    spec.working_dir = folder;
    if (Status started = spawn_detached(spec); !started) return failed(started.error().message);
    return {};
}

}  // namespace tovimar
