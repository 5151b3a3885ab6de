#pragma once
// The arguments the running program was started with.

#include <string>
#include <vector>

namespace tovimar {

// The arguments after the program's name, read from /proc/self/cmdline; none when unreadable.
std::vector<std::string> own_arguments();

}  // namespace tovimar
