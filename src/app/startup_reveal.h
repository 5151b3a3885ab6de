#pragma once
// The process-wide slot for a path given on the command line that the first pane opens.

#include <optional>
#include <string>

namespace tovimar {

void set_startup_reveal_path(std::string path);

// The path, once: the slot is empty afterwards.
std::optional<std::string> take_startup_reveal_path();

}  // namespace tovimar
