/*
 * Asks the finder of each tool in turn and returns flags paired with kToolRows by index, so both
 * orders must change together.
 */
#include "settings/tool_probes.h"

#include "platform/process.h"
#include "preview/preview_tools.h"
#include "remote/ssh_runner.h"
#include "search/search_tools.h"

namespace tovimar {

std::array<bool, kToolRows.size()> probe_tools() {
    return {
        find_fd().has_value(),
        find_search_tool("rg").has_value() || find_on_path("rg").has_value(),
        find_pdftoppm() || find_mutool(),
        find_ffmpeg(),
        ssh_available(),
    };
}

}  // namespace tovimar
