#pragma once
// Every network request of the self-update is one run of the system's `curl`: https only (also
// after redirects), bounded in time and size, a stalled transfer ended, no ~/.curlrc read, and
// the real HTTP status reported apart from curl's own failures.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct CurlLimits {
    int connect_seconds = 15;
    int stall_seconds = 20;       // below 1024 bytes a second this long ends the transfer
    int feed_max_seconds = 60;    // feeds and checksum files only
    uint64_t feed_max_bytes = 1u << 20;
};

inline constexpr uint64_t kDownloadMaxBytes = 512ull << 20;  // when the release names no size

struct CurlReply {
    int exit_code = 0;
    int http_status = 0;  // 0 when no answer came
    std::string body;     // standard output less the status (feeds only)
    std::string message;  // curl's own first line of standard error
};

// A feed or checksum file read to standard output; `fail_on_http` adds "-f".
std::vector<std::string> curl_feed_args(const std::string& url, bool fail_on_http,
                                        const CurlLimits& limits);
// A download into `file`, refused beyond `max_bytes`.
std::vector<std::string> curl_download_args(const std::string& file, const std::string& url,
                                            uint64_t max_bytes, const CurlLimits& limits);

// Runs curl with the arguments (the first being "curl"); "cannot start curl: {e}" when it cannot
// start. `cancel` set ends it.
using CurlRunner = std::function<Result<CurlReply>(const std::vector<std::string>& args)>;
Result<CurlReply> run_curl(const std::vector<std::string>& args,
                           const std::atomic<bool>* cancel = nullptr);

// What went wrong with a reply, as "{prefix} HTTP {}" for an HTTP error status and as curl's
// message for a transport failure; none for a good answer. `use` picks the texts: "release check
// failed" or "download failed".
enum class CurlUse { check, download };
std::optional<std::string> curl_failure(const CurlReply& reply, CurlUse use);

// Addresses other than https are refused before curl sees them.
bool is_https_url(std::string_view url);
std::string not_https_text(std::string_view url, CurlUse use);

}  // namespace tovimar
