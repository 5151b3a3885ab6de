#pragma once
// The drop folder `Data/dds-drop`: the second carrier of bus messages. A drop file is named
// "<kind>.ping" and holds the path, or a whole JSON message.

#include <string>
#include <string_view>
#include <vector>

#include "app/dds_message.h"
#include "platform/result.h"

namespace tovimar {

inline constexpr size_t dds_drop_file_limit = 2048;

// Makes the drop folder (0700, with its parents; errors ignored) and gives its path.
std::string ensure_dds_drop_dir();

// Writes "<kind>.ping" holding `path` into `folder`. A kind that would not make a plain file
// name there (empty, ".", "..", or holding "/" or NUL) is refused.
Status write_dds_drop_file(const std::string& folder, const std::string& kind,
                           const std::string& path);

// The message of one drop file: content starting with "{" is parsed as a message (none when it
// is not JSON); otherwise the kind is the name before its first "-" ("ping" when that is empty)
// and the path is the trimmed content.
std::optional<DdsEvent> drop_file_event(std::string_view file_name, std::string_view content);

// Takes every "*.ping" in `folder`, in name order: each is acted on only when it is a regular
// file owned by one of our users and at most 2048 bytes, and each is deleted when we may.
std::vector<DdsEvent> take_dds_drop_files(const std::string& folder);

}  // namespace tovimar
