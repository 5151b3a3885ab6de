/*
 * Checks the planned names, brings the new file into the executable's folder, prepares it there
 * and only then exchanges it with the current program. `swap_in_update` drives these steps in that
 * order, so a failure in staging or preparation leaves the current program and its backup
 * untouched. Failures come back as a `Status` with translated text. `start_after_exit` is a
 * separate step for the caller to run once the swap has succeeded.
 */
#include "app/update_swap.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/translation.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

Error backup_failed(const std::string& why) {
    return Error{tr_named("failed to back up old version: {e}", {{"e", why}})};
}
Error write_failed(const std::string& why) {
    return Error{tr_named("failed to write new version: {e}", {{"e", why}})};
}

// A rename changes the folder, not the file, so the folder needs its own flush for the new entry
// to survive a power loss. Errors are ignored because the swap has already happened.
void sync_folder(const std::string& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

// Executable, on disk, and exactly the bytes that were verified.
Status prepare_new_file(const std::string& path, uint64_t size) {
    // O_NOFOLLOW makes the open fail when the path is a symbolic link, and the checks below use
    // this one descriptor, so they all concern the same file.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return write_failed(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) != size) {
        return write_failed("the downloaded file is not the one verified");
    }
    if (::fchmod(fd.get(), 0755) != 0 || ::fsync(fd.get()) != 0) {
        return write_failed(std::strerror(errno));
    }
    return {};
}

// A download kept outside the folder is copied in first, so every rename stays in one folder.
Result<std::string> staged_in_folder(const SwapPlan& plan) {
    if (PathRules::same_folder(PathRules::parent(plan.new_file).value_or(""), plan.folder)) {
        return plan.new_file;
    }
    // For the name "tovimar" this gives ".tovimar.incoming"; the fixed name lets a copy left by an
    // earlier attempt be overwritten.
    const std::string staged = PathRules::join(plan.folder, "." + plan.name + ".incoming");
    std::error_code ec;
    std::filesystem::copy_file(plan.new_file, staged,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return write_failed(ec.message());
    ::unlink(plan.new_file.c_str());
    return staged;
}

}  // namespace

bool is_plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

Status swap_in_update(const SwapPlan& plan, const SwapOps& ops) {
    // Equal names must stop here, because the backup name is unlinked below and that would delete
    // the current program.
    if (!is_plain_file_name(plan.name) || !is_plain_file_name(plan.backup_name) ||
        plan.name == plan.backup_name) {
        return backup_failed("unusable executable name");
    }
    const std::string current = PathRules::join(plan.folder, plan.name);
    const std::string backup = PathRules::join(plan.folder, plan.backup_name);
    Result<std::string> incoming = staged_in_folder(plan);
    if (!incoming) return incoming.error();
    if (Status ready = prepare_new_file(*incoming, plan.new_size); !ready) {
        ::unlink(incoming->c_str());
        return ready;
    }
    ::unlink(backup.c_str());
    // link fails on an existing name, which is why the old backup was removed first. The rename
    // then replaces the current name in one step.
    if (ops.link(current.c_str(), backup.c_str()) == 0) {
        if (ops.rename(incoming->c_str(), current.c_str()) != 0) {
            // errno is saved because the unlinks that follow may overwrite it.
            const int err = errno;
            ::unlink(backup.c_str());
            ::unlink(incoming->c_str());
            return write_failed(std::strerror(err));
        }
    } else {
        if (ops.rename(current.c_str(), backup.c_str()) != 0) {
            return backup_failed(std::strerror(errno));
        }
        if (ops.rename(incoming->c_str(), current.c_str()) != 0) {
            const int err = errno;
            ops.rename(backup.c_str(), current.c_str());
            ::unlink(incoming->c_str());
            return write_failed(std::strerror(err));
        }
    }
    sync_folder(plan.folder);
    return {};
}

Status start_after_exit(pid_t pid, const std::string& exe, const std::string& folder) {
    ProcessSpec spec;
    // "sh" fills $0, so the pid is $1, the program $2 and the folder $3. kill -0 sends no signal
    // and only tests that the process exists.
    spec.argv = {"/bin/sh", "-c",
                 "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; cd \"$3\" && exec \"$2\"",
                 "sh", std::to_string(pid), exe, folder};
    Status started = spawn_detached(spec);
    if (!started) return Error{tr_named("restart failed: {e}", {{"e", started.error().message}})};
    return {};
}

}  // namespace tovimar
