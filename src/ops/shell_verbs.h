#pragma once
// Verbs of the system's item menu run by name on the thread "shell-verb": open, edit, print, run
// elevated, a new window, a terminal or PowerShell in the folder, disk management, eject. Other
// verbs have no meaning on this system and are only reported.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mounts.h"

namespace tovimar {

// Starts the verb on its thread and returns. An empty path or verb writes "[invoke_shell_verb]
// empty path or verb"; a verb that cannot run writes "[invoke_shell_verb] {verb} {path}: {error}"
// (the error "unsupported on this system" for verbs without a form here). `errors` must outlive
// the thread.
void invoke_shell_verb(const std::string& path, const std::string& verb, std::ostream& errors);
void invoke_shell_verb(const std::string& path, const std::string& verb);

// The argument vectors that eject the drive, run in order while each succeeds: udisks unmounts
// its block device and powers it off, else GIO ejects the mount; none when `installed` knows
// neither tool (or udisks alone, for a drive that is no block device).
std::vector<std::vector<std::string>> eject_commands(
    const DriveMount& drive, const std::function<bool(std::string_view program)>& installed);

}  // namespace tovimar
