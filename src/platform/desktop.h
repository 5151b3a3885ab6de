#pragma once
// Handing items to the desktop: open with the default application, show in the file manager.

#include <functional>
#include <string>

#include "platform/result.h"

namespace tovimar {

// A failure known only after the call returned (delivered on a worker thread).
using LateFailure = std::function<void(const std::string& message)>;

// Starts the default application of the path's MIME type, detached, from its desktop entry; a
// URL ("https:", "mailto:") goes to its scheme's handler (x-scheme-handler/…), a "file:" URL
// opens the file it names.
// Without one, `xdg-open <path>` runs when it is on PATH and a worker reaps it: a non-zero exit
// goes to `on_late_failure` as "xdg-open failed ({code})". With neither, the error
// "no application for {mime type}".
Status open_default(const std::string& path, LateFailure on_late_failure = {});

struct DesktopEntry;

// Starts the application on the file, detached: its Exec line as an argv, in the terminal
// emulator when it asks for one, in its Path= folder.
Status launch_desktop_entry(const DesktopEntry& entry, const std::string& path);

// Hands a URL to `xdg-open`, reaped on a worker; "xdg-open not found" without it. A non-zero exit
// goes to `on_late_failure` as "xdg-open failed ({code})".
Status open_url_with_desktop(const std::string& url, LateFailure on_late_failure = {});

enum class RevealRoute { FileManager, ParentOpened, Nothing };

// Asks the session bus's org.freedesktop.FileManager1 to show the item; false when no file
// manager answers. Blocks while the bus answers: call it off the UI thread.
bool show_in_desktop_file_manager(const std::string& path);

// Asks the session bus's org.freedesktop.FileManager1 to show the item; otherwise opens its
// parent folder. Blocks while the bus answers, so it is the body of `reveal_in_file_manager`.
RevealRoute reveal_in_file_manager_now(const std::string& path);

// `reveal_in_file_manager_now` on a worker; returns at once, failures ignored. `done`, when
// given, gets the route on the worker.
void reveal_in_file_manager(const std::string& path, std::function<void(RevealRoute)> done = {});

}  // namespace tovimar
