#pragma once
// Running as root and relaunching through pkexec.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tovimar {

// True when the effective user is root.
bool is_process_elevated();

// The user who elevated this process: PKEXEC_UID when running as root under pkexec, else
// SUDO_UID under sudo.
std::optional<uid_t> elevating_user_id();

// The user whose files and folders this process uses: the elevating user, else the effective one.
uid_t invoking_user_id();

// True when an elevated relaunch can be asked for at all: pkexec is installed.
bool elevation_available();

// True when a display is named (DISPLAY or WAYLAND_DISPLAY), so pkexec's agent can ask.
bool display_available();

// Starts the running executable again as root through pkexec with `args` (without the program
// path), the display variables passed on and the executable's folder as working folder. The
// instance lock is released first, so the copy can take it; callers close the bus listener
// before. True once the copy holds the instance lock, or when pkexec ends with a status other
// than 126 (declined) or 127 (not authorised). False without a display, without pkexec, when
// the start fails or is declined; the instance lock is then taken back.
bool relaunch_elevated(const std::vector<std::string>& args);

}  // namespace tovimar
