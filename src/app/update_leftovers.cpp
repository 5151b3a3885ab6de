/*
 * Clears what an earlier update left beside the executable: the old program under its backup name
 * and the work folder. The backup name is derived from the configured program name and dropped
 * when it is the one now running. Failures are ignored.
 */
#include "app/update_leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {

std::string update_exe_name(const char* configured) {
    // Blanks only decide whether the name counts as set; a name that is set is returned untrimmed.
    if (configured && !trim_white_space(configured).empty()) {
        return configured;
    }
    return "tovimar";
}

std::optional<std::string> update_backup_name(const std::string& exe_name,
                                              const std::string& running_name) {
    constexpr std::string_view exe = ".exe";
    std::string backup;
    if (exe_name.find(exe) == std::string::npos) {
        backup = exe_name + ".old";
    } else {
        // Each ".exe" is replaced, so "tovimar.exe" gives "tovimar.old.exe"; a name without one
        // gets ".old" at the end.
        for (size_t at = 0; at < exe_name.size();) {
            if (exe_name.compare(at, exe.size(), exe) == 0) {
                backup += ".old.exe";
                at += exe.size();
            } else {
                backup += exe_name[at++];
            }
        }
    }
    // A program started under its backup name must not delete its own file.
    if (backup == running_name) return std::nullopt;
    return backup;
}

void remove_update_leftovers(const std::string& exe_folder, const std::string& running_name,
                             const char* configured_name) {
    if (const auto backup = update_backup_name(update_exe_name(configured_name), running_name)) {
        // A name with "/" would reach outside the folder.
        if (backup->find('/') == std::string::npos) {
            ::unlink(PathRules::join(exe_folder, *backup).c_str());
        }
    }
    const std::string work = PathRules::join(exe_folder, ".pim-update");
    struct stat st {};
    // A link named `.pim-update` is not a folder to `lstat` and is left alone.
    if (::lstat(work.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }
}

}  // namespace tovimar
