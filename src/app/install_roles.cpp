/*
 * Carries out three start roles on the folder of the running executable, which each role looks up
 * first and cannot do without. Registering writes the install record and then the shortcuts;
 * uninstalling first waits for the instance lock to come free; finishing a move brings the record,
 * the registry and the shortcuts in line with the new folder. A failed step prints one line on
 * `err`, gives exit code 1 and skips the steps after it, and nothing here undoes the earlier ones.
 */
#include "app/install_roles.h"

#include <cstdlib>
#include <thread>

#include "app/install_record.h"
#include "app/uninstall.h"
#include "platform/paths.h"
#include "platform/registration.h"
#include "platform/runtime_dir.h"
#include "platform/single_instance.h"

namespace tovimar {
namespace {

// None both when the path is unknown and when it has no parent, so callers need a single check.
std::optional<std::string> exe_folder() {
    const std::optional<std::string> exe = current_exe_path();
    return exe ? PathRules::parent(*exe) : std::nullopt;
}

// The returned log holds a reference to `err`, so the stream must outlive it.
RegistrationLog log_to(std::ostream& err) {
    return [&err](const std::string& text) { err << "tovimar: " << text << std::endl; };
}

int failed(std::ostream& err, const char* role, const std::string& text) {
    err << role << " failed: " << text << std::endl;
    return 1;
}

// The uninstall started from the window runs while that window quits: its last writes into
// `Data` must be over before anything is removed.
bool wait_for_instance_end(std::chrono::milliseconds wait) {
    // Without a runtime folder there is no lock path to look at, so the wait counts as over.
    const Result<std::string> runtime = ensure_runtime_dir();
    if (!runtime) return true;
    const std::string lock = instance_lock_path(*runtime);
    const auto until = std::chrono::steady_clock::now() + wait;
    // The lock is tested before the deadline, so a wait of zero still succeeds when nobody holds
    // it.
    while (lock_file_held(lock)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace

int run_register_install(std::ostream& err) {
    const std::optional<std::string> folder = exe_folder();
    if (!folder) return failed(err, "register-install", "cannot locate exe directory");
    if (Status written = write_install_record(new_install_manifest(InstallLayout::Installed, *folder));
        !written) {
        return failed(err, "register-install", written.error().message);
    }
    if (Status made = create_shortcuts(*folder, log_to(err)); !made) {
        return failed(err, "register-install", made.error().message);
    }
    return 0;
}

int run_uninstall(bool remove_user_data, std::ostream& err, std::chrono::milliseconds wait) {
    const std::optional<std::string> folder = exe_folder();
    if (!folder) return failed(err, "uninstall", "cannot locate install directory");
    if (!wait_for_instance_end(wait)) return failed(err, "uninstall", "Tovimar is still running");
    if (Status removed = uninstall_installation(*folder, remove_user_data, log_to(err)); !removed) {
        return failed(err, "uninstall", removed.error().message);
    }
    return 0;
}

std::optional<int> run_finish_relocate(const std::string& old_folder, std::ostream& err) {
    const std::optional<std::string> folder = exe_folder();
    if (!folder) return failed(err, "finish-relocate", "cannot locate install directory");
    // A record that cannot be read is no failure: registration and shortcuts are skipped and the
    // start goes on.
    if (std::optional<InstallManifest> record = load_install_manifest()) {
        // A folder copied by hand still names the old place: the copy is where it runs.
        if (!PathRules::same_folder(record->install_dir, *folder)) {
            record->install_dir = *folder;
            if (Status written = write_install_json(*install_json_path(), *record); !written) {
                return failed(err, "finish-relocate", written.error().message);
            }
        }
        // Done even when the record already names this folder, so repeating the role renews the
        // registration and the shortcuts.
        if (Status registered = register_install_in_registry(*record); !registered) {
            return failed(err, "finish-relocate", registered.error().message);
        }
        if (Status made = create_shortcuts(*folder, log_to(err)); !made) {
            return failed(err, "finish-relocate", made.error().message);
        }
    }
    ::setenv("PIM_RELOCATE_FROM", old_folder.c_str(), 1);
    return std::nullopt;
}

}  // namespace tovimar
