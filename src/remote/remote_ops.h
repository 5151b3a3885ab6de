#pragma once
// Changes on the server, each one remote shell command over ssh with every path single-quoted.
// Nothing here replaces an existing item.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

// The exit code by which a server command says its target name is taken.
inline constexpr int remote_target_taken_exit = 17;

// "mkdir -p" of `name` inside the target's remote_path (an existing folder is no error).
Status remote_mkdir(const RemoteTarget& target, std::string_view name);

// Renames `old_path` to `new_name` (a name with "/" is taken as a path of its own, else it stays
// in the same folder). A taken target, also a folder, fails "target already exists: {}".
Status remote_rename(const RemoteTarget& target, std::string_view old_path,
                     std::string_view new_name);

// Removes a folder with everything in it.
Status remote_delete_dir(const RemoteTarget& target, std::string_view path);

Status remote_delete_file(const RemoteTarget& target, std::string_view path);

// The path a rename gives: `new_name` itself when it holds "/", else beside `old_path`.
std::string remote_rename_target(std::string_view old_path, std::string_view new_name);

// The shell test that ends the command with remote_target_taken_exit when `path` exists or is a
// link, running `before_exit` (a command and "; ") first.
std::string remote_free_name_check(std::string_view path, std::string_view before_exit = {});

// Runs `command`; a remote_target_taken_exit gives "target already exists: {taken}".
Status run_remote_change(const RemoteTarget& target, const std::string& command,
                         std::string_view taken);

}  // namespace tovimar
