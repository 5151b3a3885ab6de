#pragma once
// The remote window's work that runs on its worker, and the small texts its actions and rows
// share. Nothing here holds window state: each call gets a copy of the form.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

inline constexpr std::chrono::seconds remote_window_listing_limit{20};
inline constexpr size_t kBatchSummaryLength = 80;

// The text of a failed transfer of the window: a refused login gets the authentication hint,
// retryable; any other failure is said as it is.
std::string remote_transfer_failure_text(std::string_view error);

// The batch's commands: split at ";", each trimmed, empty ones dropped.
std::vector<std::string> sftp_batch_commands(std::string_view text);

// The last line of the trimmed output ("done" when nothing is left), cut to 80 characters.
std::string sftp_batch_summary(std::string_view output);

// Runs the commands as one sftp batch through Data/cache/remote/batch-{pid}.txt (0600, removed
// after the run): the summary, or the error.
Result<std::string> run_sftp_batch(const RemoteTarget& target,
                                   const std::vector<std::string>& commands);

// "{name}_renamed" of the selection's last component.
std::string default_rename_draft(std::string_view selected);

// "1023 B", "1 KB", "1.5 MB" (no larger unit); empty for a folder.
std::string remote_size_text(const RemoteEntry& entry);

}  // namespace tovimar
