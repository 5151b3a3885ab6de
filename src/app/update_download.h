#pragma once
// Fetching a found release and proving it whole before it may go in: its size when the release
// names one, and always its published SHA-256. A file that fails any check, or is cut short, is
// deleted, so nothing unchecked is left to install. Runs off the UI thread.

#include <cstdint>
#include <optional>
#include <string>

#include "app/update_check.h"

namespace tovimar {

inline constexpr std::string_view kUpdateFileName = "tovimar.new";

// `.pim-update` beside the executable, or `pim-update` in Data's tmp when that folder is
// unknown or cannot be made; created with its parents. None when neither can be made.
std::optional<std::string> make_update_work_dir(const std::optional<std::string>& exe_folder);

// Downloads the release's program to `target` and verifies it: its size in bytes.
Result<uint64_t> download_verified_update(const UpdateInfo& info, const std::string& target,
                                          const UpdateNet& net);

// Brings README.txt in `exe_folder` up to the release's when it names one; the outcome goes to
// the app log only ("readme synced" or "readme sync skipped: {}").
void sync_release_readme(const UpdateInfo& info, const std::string& work_dir,
                         const std::optional<std::string>& exe_folder, const UpdateNet& net);

}  // namespace tovimar
