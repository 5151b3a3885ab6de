#include "remote/remote_ops.h"

#include "data/translation.h"
#include "platform/shell_quote.h"
#include "remote/remote_path.h"
#include "remote/ssh_runner.h"

namespace tovimar {

std::string remote_rename_target(std::string_view old_path, std::string_view new_name) {
    if (new_name.find('/') != std::string_view::npos) return std::string(new_name);
    return remote_join_path(remote_parent_path(old_path), new_name);
}

std::string remote_free_name_check(std::string_view path, std::string_view before_exit) {
    const std::string q = posix_single_quote(path);
    return "if [ -e " + q + " ] || [ -h " + q + " ]; then " + std::string(before_exit) + "exit " +
           std::to_string(remote_target_taken_exit) + "; fi";
}

Status run_remote_change(const RemoteTarget& target, const std::string& command,
                         std::string_view taken) {
    Result<ProcessOutput> ran = run_ssh_child(target, command);
    if (!ran) return ran.error();
    if (ran->exit_code == 0) return {};
    if (ran->exit_code == remote_target_taken_exit) {
        return Error{tr_positional("target already exists: {}", {taken})};
    }
    return ssh_failure(target, *ran);
}

Status remote_mkdir(const RemoteTarget& target, std::string_view name) {
    const std::string path = remote_join_path(target.remote_path, name);
    return run_remote_change(target, "mkdir -p -- " + posix_single_quote(path), path);
}

Status remote_rename(const RemoteTarget& target, std::string_view old_path,
                     std::string_view new_name) {
    const std::string new_path = remote_rename_target(old_path, new_name);
    const std::string command = remote_free_name_check(new_path) + "; mv -- " +
                                posix_single_quote(old_path) + " " + posix_single_quote(new_path);
    return run_remote_change(target, command, new_path);
}

Status remote_delete_dir(const RemoteTarget& target, std::string_view path) {
    const std::string q = posix_single_quote(path);
    return run_remote_change(target, "rmdir -- " + q + " 2>/dev/null || rm -rf -- " + q, path);
}

Status remote_delete_file(const RemoteTarget& target, std::string_view path) {
    return run_remote_change(target, "rm -f -- " + posix_single_quote(path), path);
}

}  // namespace tovimar
