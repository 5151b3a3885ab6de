#pragma once
// The drop folder `Data/dds-drop`: the second carrier of bus messages. A drop file is named
// "<kind>.ping" and holds the path, or a whole JSON message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dds_message.h"
#include "platform/result.h"

namespace tovimar {

inline constexpr size_t dds_drop_file_limit = 2048;
// The kind is the file's name; with ".ping" and the atomic writer's temp suffix it must fit 255.
inline constexpr size_t dds_drop_kind_limit = 200;

// Why (kind, path) cannot go over the bus: too long for a datagram or a drop file.
std::optional<std::string> bus_message_problem(const std::string& kind, const std::string& path);

// Makes the drop folder (0700, with its parents; errors ignored) and gives its path.
std::string ensure_dds_drop_dir();

// Writes "<kind>.ping" holding `path` into `folder`. A kind that would not make a plain file
// name there (empty, ".", "..", or holding "/" or NUL) is refused, and so is a message past the
// limits.
Status write_dds_drop_file(const std::string& folder, const std::string& kind,
                           const std::string& path);

// The message of one drop file: content starting with "{" is parsed as a message (none when it
// is not JSON); otherwise the kind is the name before its first "-" ("ping" when that is empty)
// and the path is the content, byte for byte.
std::optional<DdsEvent> drop_file_event(std::string_view file_name, std::string_view content);

// Why drop files in `folder` must not be trusted: it is not a real folder, not ours, writable by
// group or others, or on a file system that shows every file as ours (FAT, exFAT, NTFS, FUSE).
std::optional<std::string> drop_folder_problem(const std::string& folder);

// Takes every "*.ping" in `folder`, in name order, once: each is removed when read, and acted on
// only when it is a regular file owned by one of our users and at most 2048 bytes. Nothing is
// read or removed while the folder has a problem.
std::vector<DdsEvent> take_dds_drop_files(const std::string& folder);

// Removes unread every "*.ping" in `folder` last changed before `process_start_unix_ns`: orders
// left from an earlier run are never acted on by this one. Gives how many went.
size_t remove_stale_drop_files(const std::string& folder, int64_t process_start_unix_ns);

}  // namespace tovimar
