/*
 * Takes an installation apart step by step, with most removals being best effort so that one stuck
 * file does not stop the rest. Whether the registration belongs to this folder is settled first
 * and steers both the unregistering and the later removal of registered files. The folder itself
 * goes last, once its contents are gone.
 */
#include "app/uninstall.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"

namespace tovimar {

Status uninstall_installation(const std::string& install_dir, bool remove_user_data,
                              const RegistrationLog& log) {
    // Another installation registered since keeps its entry and its menu files.
    const Result<RegistrationRecord> registration = read_registration();
    // Must be settled before unregistering, because the last cleanup step needs the same answer
    // again. An unreadable record counts as registered elsewhere.
    const bool registered_here =
        registration && PathRules::same_folder(registration->install_dir, install_dir);
    if (registered_here) (void)unregister_installation(install_dir);
    (void)::unlink(PathRules::join(install_dir, "install.json").c_str());

    if (remove_user_data) {
        const std::string data = PathRules::join(install_dir, "Data");
        struct stat st {};
        // `lstat` looks at the entry itself, so a dangling link named `Data` is still found. A
        // missing `Data` is no error.
        if (::lstat(data.c_str(), &st) == 0) {
            if (Status removed = remove_path_no_follow(data); !removed) return removed;
        }
    }
    for (const char* name : kInstallOwnedNames) {
        const std::string path = PathRules::join(install_dir, name);
        if (path_exists_no_follow(path)) (void)remove_path_no_follow(path);
    }
    if (registered_here) (void)remove_registered_files(log);
    (void)::rmdir(install_dir.c_str());
    // `rmdir` refuses a folder that still holds something, such as a kept `Data`, and that still
    // counts as success.
    return {};
}

}  // namespace tovimar
