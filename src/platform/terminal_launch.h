#pragma once
// Programs that need a terminal of their own: started inside the terminal emulator
// (`find_terminal_emulator`) as `{terminal} -e argv…`, detached, in a given folder.

#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

// `argv` as the terminal emulator's command; "no terminal emulator found" when there is none.
Result<std::vector<std::string>> in_terminal(const std::vector<std::string>& argv);

// Starts `argv` in a terminal whose working folder is `folder`. Looks on PATH: a worker's job.
Status start_in_terminal(const std::vector<std::string>& argv, const std::string& folder);

}  // namespace tovimar
