#pragma once
// What a self-update leaves beside the executable: the previous binary and `.pim-update/`.

#include <optional>
#include <string>

namespace tovimar {

// The executable's name for updates: `configured` (PIM_UPDATE_EXE_NAME) when it is not blank,
// used untrimmed, else "tovimar".
std::string update_exe_name(const char* configured);

// The previous binary's name: every ".exe" becomes ".old.exe" when the name has one, else ".old"
// is appended. None when that is the running binary's own name.
std::optional<std::string> update_backup_name(const std::string& exe_name,
                                              const std::string& running_name);

// Deletes the previous binary and `.pim-update/` in `exe_folder`; errors are ignored.
void remove_update_leftovers(const std::string& exe_folder, const std::string& running_name,
                             const char* configured_name);

}  // namespace tovimar
