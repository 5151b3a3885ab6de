#pragma once
// A console running a user's shell line as root: the terminal emulator runs pkexec, which runs
// /bin/sh in the folder; the shell stays open after the line. Shared by every "run as
// administrator" console of the program.

#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/shell_line.h"

namespace tovimar {

// The argument vector for `terminal` and `pkexec` (the line is the user's own shell text; the
// folder and the line's items travel as arguments, never inside the text).
std::vector<std::string> elevated_console_argv(const std::string& terminal,
                                               const std::string& pkexec, const ShellLine& line,
                                               const std::string& folder);

// Starts it detached; fails with "runas failed ({reason})" without pkexec or a terminal, or
// when the terminal cannot be started.
Status start_elevated_console(const ShellLine& line, const std::string& folder);

}  // namespace tovimar
