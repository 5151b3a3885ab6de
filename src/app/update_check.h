#pragma once
// Asking the release feeds for the newest release: the site's manifest first, the release
// repository's latest release when that fails, or one release record named by the environment.
// With no source configured no request is made at all.

#include <string>
#include <variant>

#include "app/update_curl.h"
#include "view/model/update_state.h"

namespace tovimar {

struct UpdateSources {
    std::string site;     // base address of the release site; empty: none
    std::string repo;     // "owner/name" of the fallback repository; empty: none
    std::string api_url;  // a release record to use instead of both; empty: none
    std::string api_base = "https://api.github.com";
};

// The build's site and repository with PIM_UPDATE_API_URL (trimmed; blank counts as unset).
UpdateSources configured_update_sources();

struct NoUpdateSource {
    bool operator==(const NoUpdateSource&) const = default;
};
struct UpdateCheckError {
    std::string message;
    bool operator==(const UpdateCheckError&) const = default;
};
using UpdateCheckResult = std::variant<UpdateInfo, UpdateCheckError, NoUpdateSource>;

struct UpdateNet {
    CurlRunner curl;
    CurlLimits limits;
    std::string asset_suffix;  // "-linux-<machine>"
};

// The real curl, the limits above and this machine's asset suffix.
UpdateNet system_update_net(const std::atomic<bool>* cancel = nullptr);

UpdateCheckResult run_update_check(const UpdateSources& sources, const UpdateNet& net);

// One release record: its program asset and checksum.
UpdateCheckResult fetch_latest_release(const std::string& address, const UpdateNet& net);

}  // namespace tovimar
