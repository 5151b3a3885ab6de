#pragma once
// Uninstalling removes what the installation itself wrote and nothing else: its registration,
// the desktop entries and icon while unchanged, its own files beside the executable, and `Data`
// only when asked to. The folder goes only when that leaves it empty.

#include <string>

#include "platform/registration.h"
#include "platform/result.h"

namespace tovimar {

// Files and folders the program writes beside its executable, besides `install.json`.
inline constexpr const char* kInstallOwnedNames[] = {
    "tovimar", "tovimar-app", "docks-step1.json", ".pim-update",
    "tovimar.new", "tovimar.old",
};

// Uninstalls the installation in `install_dir`. A failure to remove `Data` is the error, and
// nothing after it runs.
Status uninstall_installation(const std::string& install_dir, bool remove_user_data,
                              const RegistrationLog& log);

}  // namespace tovimar
