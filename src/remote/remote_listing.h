#pragma once
// Listing a remote folder with "ls -la" over ssh. GNU ls is asked to escape names
// ("--quoting-style=escape"), so blanks, backslashes, line breaks and any byte come back exactly;
// a server whose ls refuses that option is listed plainly (remembered per host), where names
// holding a line break cannot be told apart.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

enum class LsQuoting { escape, plain };

inline constexpr size_t kShownBadLineBytes = 200;

// The rows of "ls -la" output for `folder` (folders first, then by name byte by byte), from raw
// bytes: the name is the rest of the line after the eighth column; " -> " and what follows is
// cut on link rows only. Lines that fit no row ("total", ".", "..", devices) are skipped. Output
// where no line has the form of ls at all fails with "cannot read the remote listing: {line}"
// (its first such line, cut to 200 bytes) rather than passing for an empty folder.
Result<std::vector<RemoteEntry>> parse_remote_listing(std::string_view output,
                                                      std::string_view folder, LsQuoting quoting);

// The listing of the target's remote_path ("." when blank); errors are those of run_ssh. A
// fresh listing proves the credentials on a connection of its own.
Result<std::vector<RemoteEntry>> list_remote_dir(const RemoteTarget& target, bool fresh = false);

// The same, but the ssh child is ended when no answer came within `limit`, which gives
// "remote directory listing timed out".
Result<std::vector<RemoteEntry>> list_remote_dir_with_timeout(const RemoteTarget& target,
                                                              std::chrono::seconds limit,
                                                              bool fresh = false);

inline constexpr std::chrono::seconds remote_pane_listing_limit{15};

// The body of a pane's "remote-list" job: the listing of the target's folder within 15 seconds.
Result<std::vector<RemoteEntry>> remote_job_list(const RemoteTarget& target);

}  // namespace tovimar
