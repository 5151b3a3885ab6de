#pragma once
// The start roles that look after the installation: `--register-install`, `--uninstall` and
// `--finish-relocate=`. They run before any window and report on `err`.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace tovimar {

// Records the executable's folder as installed, registers it and makes its menu entries.
int run_register_install(std::ostream& err);

// Waits for a running instance to end (at most `wait`), then uninstalls the executable's folder.
int run_uninstall(bool remove_user_data, std::ostream& err,
                  std::chrono::milliseconds wait = std::chrono::seconds(10));

// In a moved copy: registers it again when its record reads, makes its entries and leaves
// PIM_RELOCATE_FROM for the workspace. An exit code ends the start; none goes on.
std::optional<int> run_finish_relocate(const std::string& old_folder, std::ostream& err);

}  // namespace tovimar
