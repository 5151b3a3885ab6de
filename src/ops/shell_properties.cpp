/*
 * Reads an item's properties on a detached thread and passes them to a callback, while the caller
 * learns only whether that thread started.
 */
#include "ops/shell_properties.h"

#include <iostream>
#include <system_error>

#include "platform/threads.h"

namespace tovimar {

bool open_shell_properties(const std::string& path, PropertiesReady ready, std::ostream& errors) {
    if (path.empty()) {
        errors << "[open_shell_properties] empty path\n";
        return false;
    }
    try {
        // The thread owns its copy of the path and the callback, because it may outlive this call.
        spawn_named_thread("shell-properties", [path, ready = std::move(ready)] {
            ready(read_item_properties(path));
        }).detach();
    } catch (const std::system_error& error) {
        errors << "[open_shell_properties] " << error.what() << "\n";
        return false;
    }
    return true;
}

bool open_shell_properties(const std::string& path, PropertiesReady ready) {
    return open_shell_properties(path, std::move(ready), std::cerr);
}

}  // namespace tovimar
