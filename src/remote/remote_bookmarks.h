#pragma once
// Saved remote connections (Data/remote-bookmarks.json) and the last connection
// (Data/last-remote.json). Neither file ever holds a password; both are written atomically and
// read strictly, and reading never fails: what does not fit is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/json_strict.h"
#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

inline constexpr size_t remote_bookmark_limit = 20;
// Twenty bookmarks of the longest fields fit; a bigger file is not read.
inline constexpr size_t kMaxRemoteRecordBytes = 1u << 20;

struct RemoteBookmark {
    std::string label;
    std::string host;
    uint16_t port = 22;
    std::string user;
    std::string key_path;
    std::string remote_path = ".";
    bool operator==(const RemoteBookmark&) const = default;
};

// One element of the bookmark array; none unless "label", "host" and "user" are strings.
std::optional<RemoteBookmark> parse_remote_bookmark(const Json& value);

// "port" as stored: the low 16 bits of a non-negative integer, else 22.
uint16_t stored_remote_port(const Json* value);

std::string remote_bookmarks_path();

// The bookmarks of the file's text: elements that do not fit are left out, but a label, host or
// user over kMaxRecordTitleBytes, a key or folder path over kMaxRecordPathBytes, a text over
// kMaxRemoteRecordBytes or one that is not JSON makes the whole record unreadable.
Result<std::vector<RemoteBookmark>> parse_remote_bookmarks(std::string_view text);

// The saved bookmarks; none when the file is missing or unreadable.
std::vector<RemoteBookmark> load_remote_bookmarks();
Status save_remote_bookmarks(const std::vector<RemoteBookmark>& bookmarks);

// The list with `form` saved first under "{user}@{host}:{path}" ("bookmark" for an empty host),
// older bookmarks of the same host, user and path removed, cut to 20.
std::vector<RemoteBookmark> with_remote_bookmark(std::vector<RemoteBookmark> bookmarks,
                                                 const RemoteTarget& form);

// The connection of the last successful connect: host, port, user, key path and the folder;
// none when the file is missing, unreadable, has an over-long field or names no host. The password
// stays empty.
std::optional<RemoteTarget> load_last_remote();

// Writes it (without the password); failures are silent.
void save_last_remote(const RemoteTarget& target);

}  // namespace tovimar
