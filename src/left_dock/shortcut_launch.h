#pragma once
// Starting a shortcut's target that is not a folder. A regular file with an execute bit that
// starts as an ELF binary or with "#!" runs as a program (argv [path], working folder its
// parent); a ".desktop" entry runs its application (in a terminal when it asks for one) or opens
// its link's URL; everything else, and a start that fails, opens with the desktop's default
// application.

#include <functional>
#include <string>

#include "platform/result.h"

namespace tovimar {

enum class LaunchRoute { Program, DesktopEntry, OpenDefault };

// Reads the file's mode and first bytes: call it off the UI thread.
LaunchRoute launch_route_of(const std::string& path);

// Whether the target is there to launch: it can be read (links followed), and a desktop entry
// is neither hidden, nor an application kept out of menus (NoDisplay), nor one whose TryExec
// program is missing. Reads the file: call it off the UI thread.
bool shortcut_target_present(const std::string& path);

// Blocking: starts the target along its route, falling back to the default application.
void launch_file_now(const std::string& path);

// `launch_file_now` on the worker "dock-launch"; returns at once, failures are not reported.
void launch_file_in_background(const std::string& path);

// Opens the path with the desktop's default application on the worker "shell-open"; `done`,
// when given, gets the error text or "" there.
void shell_open_task(const std::string& path, std::function<void(std::string)> done = {});

}  // namespace tovimar
