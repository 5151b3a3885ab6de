#include "remote/ssh_connection_reuse.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>

#include "data/sip_hash.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
#include "remote/ssh_auth.h"
#include "remote/ssh_destination.h"

namespace tovimar {
namespace {

// OpenSSH binds the master under the path plus a random suffix of this length first.
constexpr size_t control_temp_suffix = 17;

std::mutex masters_mutex;
// Control path -> destination, for every master this process may have started.
std::map<std::string, std::string>& used_control_paths() {
    static std::map<std::string, std::string> paths;
    return paths;
}

bool is_socket(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::optional<std::string> control_folder() {
    const Result<std::string> runtime = ensure_runtime_dir();
    if (!runtime) return std::nullopt;
    const std::string folder = *runtime + "/ssh";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return folder;
}

std::string identity_message(const RemoteTarget& target) {
    const char sep = '\xff';
    return target.user + sep + target.host + sep + std::to_string(target.port) + sep +
           ssh_auth_mode_name(ssh_auth_mode(target)) + sep + trimmed_key_path(target);
}

ProcessSpec exit_request(const std::string& control_path, const std::string& destination) {
    ProcessSpec spec;
    spec.argv = {"ssh", "-o", "ControlPath=" + control_path, "-O", "exit", "--", destination};
    spec.new_session = true;
    return spec;
}

}  // namespace

std::optional<std::string> ssh_control_path(const RemoteTarget& target) {
    const std::optional<std::string> folder = control_folder();
    if (!folder) return std::nullopt;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(sip_hash_13(identity_message(target))));
    std::string path = *folder + "/" + name;
    if (path.size() + control_temp_suffix >= sizeof(sockaddr_un::sun_path)) return std::nullopt;
    return path;
}

std::vector<std::string> connection_reuse_args(const RemoteTarget& target, bool fresh) {
    const std::optional<std::string> path = fresh ? std::nullopt : ssh_control_path(target);
    if (!path) return {"-o", "ControlPath=none"};
    {
        std::lock_guard lock(masters_mutex);
        used_control_paths()[*path] = format_ssh_destination(target);
    }
    return {"-o", "ControlMaster=auto", "-o", "ControlPersist=60", "-o", "ControlPath=" + *path};
}

Status end_remote_master(const RemoteTarget& target) {
    const std::optional<std::string> path = ssh_control_path(target);
    if (!path || !is_socket(*path)) return {};
    Result<ProcessOutput> ran = run_process(exit_request(*path, format_ssh_destination(target)));
    if (!ran) return ran.error();
    return {};
}

void end_remote_masters() {
    std::map<std::string, std::string> paths;
    {
        std::lock_guard lock(masters_mutex);
        paths.swap(used_control_paths());
    }
    for (const auto& [path, destination] : paths) {
        if (is_socket(path)) (void)spawn_detached(exit_request(path, destination));
    }
}

}  // namespace tovimar
