#pragma once
// Single archive entries extracted for the preview and quick look, into a cache folder per
// archive that a changed archive (new size or modification time) no longer finds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/channel.h"
#include "platform/result.h"

namespace tovimar {

inline constexpr uint64_t kPreviewEntryLimit = 256ull << 20;

// "cache/archive-preview/{hash:016x}" in Data (not created): SipHash-1-3 of the canonical path,
// one 0xFF byte, size and modification second as 8 bytes little-endian each.
std::string archive_preview_dir(const std::string& archive);

// The cache folder and the inner path joined by one NUL.
std::string archive_extract_key(const std::string& archive, const std::string& inner);

// The entry's file in the cache folder, when it is there.
std::optional<std::string> cached_archive_entry_path(const std::string& archive,
                                                     const std::string& inner);

// The cached file's path, extracting the entry first when needed; or an error text. Entries
// above 256 MiB are refused.
Result<std::string> extract_archive_entry_for_preview(const std::string& archive,
                                                      const std::string& inner);

// The body of the "archive-preview" and "ql-extract" threads their callers start.
void run_archive_entry_extract(const std::string& archive, const std::string& inner,
                               const std::shared_ptr<Channel<Result<std::string>>>& result);

}  // namespace tovimar
