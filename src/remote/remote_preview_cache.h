#pragma once
// Local copies of remote files for the preview panel, one folder per file version:
// Data/cache/remote-preview/<16 hex digits>/<name>. A changed size or modified text gives a new
// folder, so a stale copy is never shown; a cut download never leaves a copy behind.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

inline constexpr uint64_t remote_preview_size_limit = 268'435'456;  // 256 MiB

// SipHash-1-3 (zero keys) of: "{user}@{host}" 0xFF, port (2 bytes LE), path 0xFF, size (8 bytes
// LE), modified 0xFF; as 16 lower-case hex digits.
std::string remote_preview_cache_key(const RemoteTarget& target, std::string_view remote_path,
                                     uint64_t size, std::string_view modified);

// The cache folder of that file version.
std::string remote_preview_cache_key_path(const RemoteTarget& target, std::string_view remote_path,
                                          uint64_t size, std::string_view modified);

struct RemotePreviewFile {
    std::string path;
    bool exists = false;
};

// The cached copy's path ("preview.bin" when the remote path has no name) and whether it is there.
RemotePreviewFile remote_preview_cache_file(const RemoteTarget& target,
                                            std::string_view remote_path, uint64_t size,
                                            std::string_view modified);

// The body of the "remote-preview" job: the cached copy, downloaded first when missing; files over
// 256 MiB are refused.
Result<std::string> remote_job_preview(const RemoteTarget& target, std::string_view remote_path,
                                       uint64_t size, std::string_view modified);

}  // namespace tovimar
