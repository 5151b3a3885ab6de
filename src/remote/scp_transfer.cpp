#include "remote/scp_transfer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "data/translation.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/rename_no_replace.h"
#include "platform/shell_quote.h"
#include "remote/remote_ops.h"
#include "remote/remote_path.h"
#include "remote/ssh_destination.h"
#include "remote/ssh_runner.h"

namespace tovimar {
namespace {

constexpr int highest_number = 9999;

std::string random_hex() {
    uint64_t value = 0;
    if (::getrandom(&value, sizeof value, 0) != sizeof value) value ^= uint64_t(::getpid()) << 20;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// scp reads "host:path" in an argument without a leading "/" as remote.
std::string local_argument(const std::string& path) {
    return path.starts_with('/') ? path : "./" + path;
}

// scp over SFTP expands wildcards in a remote source; the backslash keeps them literal. A
// relative path is kept from meaning a home folder ("~user").
std::string literal_remote_path(std::string_view path) {
    std::string out = path.starts_with('/') ? std::string() : "./";
    for (const char c : path) {
        if (c == '\\' || c == '*' || c == '?' || c == '[' || c == ']') out += '\\';
        out += c;
    }
    return out;
}

// The last component of a remote path; none for "", "/", "." or "..".
std::string last_remote_name(std::string_view path) {
    while (path.ends_with('/')) path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return name == "." || name == ".." ? std::string() : name;
}

struct ScpRun {
    int exit_code = 0;
    std::string error;  // trimmed standard error
};

Result<ScpRun> run_scp(const RemoteTarget& target, const std::string& from, const std::string& to) {
    if (!ssh_program_available("scp")) return Error{openssh_missing_message()};
    if (Status valid = check_ssh_destination(target); !valid) return valid.error();
    SshChild child = new_ssh_child("scp", target, false);
    if (Status auth = add_scp_auth_args(child, target); !auth) return auth.error();
    child.spec.argv.insert(child.spec.argv.end(), {"-P", std::to_string(target.port), from, to});
    Result<ProcessOutput> ran = run_process(child.spec);
    if (!ran) return Error{tr_named("cannot start scp: {e}", {{"e", ran.error().message}})};
    log_host_key_notes(ran->err);
    return ScpRun{ran->exit_code, ssh_failure_detail(target, *ran)};
}

// A new empty file beside `near` that nothing else uses, for a download in progress.
Result<std::string> make_part_file(const std::string& folder, std::string_view name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path =
            PathRules::join(folder, "." + std::string(name) + "." + random_hex() + ".part");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) return os_error(errno, "create download file", path);
    }
    return Error{"cannot create download file in " + folder};
}

Status download_into(const RemoteTarget& target, std::string_view remote_path,
                     const std::string& part) {
    Result<ScpRun> ran = run_scp(target, scp_remote_side(target, literal_remote_path(remote_path)),
                                 local_argument(part));
    if (!ran) return ran.error();
    if (ran->exit_code != 0) return Error{tr_positional("download failed: {}", {ran->error})};
    return {};
}

// Downloads into a part file in `folder` and hands it to `place`, which renames it; the part
// file never outlives a failure.
template <typename Place>
auto download_then(const RemoteTarget& target, std::string_view remote_path,
                   const std::string& folder, std::string_view name, Place place)
    -> decltype(place(std::string())) {
    Result<std::string> part = make_part_file(folder, name);
    if (!part) return part.error();
    if (Status got = download_into(target, remote_path, *part); !got) {
        ::unlink(part->c_str());
        return got.error();
    }
    auto placed = place(*part);
    if (!placed) ::unlink(part->c_str());
    return placed;
}

}  // namespace

std::string numbered_file_name(std::string_view name, int number) {
    const std::optional<std::string> ext = PathRules::extension(name);
    std::string stem = PathRules::stem(name);
    if (stem.empty()) stem = "file";
    return stem + " (" + std::to_string(number) + ")" + (ext ? "." + *ext : std::string());
}

Result<std::string> scp_upload(const RemoteTarget& target, const std::string& local_path,
                               std::string_view remote_folder) {
    std::string name = PathRules::last_component(local_path);
    if (name.empty() || name == "." || name == "..") name = "upload.bin";
    const std::string remote = remote_join_path(remote_folder, name);
    const std::string temp =
        remote_join_path(remote_folder, ".tovimar-upload-" + random_hex() + ".part");
    Result<ScpRun> ran = run_scp(target, local_argument(local_path),
                                 scp_remote_side(target, literal_remote_path(temp)));
    if (!ran) return ran.error();
    const std::string q_temp = posix_single_quote(temp);
    if (ran->exit_code != 0) {
        (void)run_ssh_child(target, "rm -f -- " + q_temp);
        return Error{tr_positional("upload failed: {}", {ran->error})};
    }
    const std::string command = remote_free_name_check(remote, "rm -f -- " + q_temp + "; ") +
                                "; ln -- " + q_temp + " " + posix_single_quote(remote) +
                                "; s=$?; rm -f -- " + q_temp + "; exit $s";
    Status placed = run_remote_change(target, command, remote);
    if (!placed) return placed.error();
    return remote;
}

Status scp_download(const RemoteTarget& target, std::string_view remote_path,
                    const std::string& local_path) {
    const std::string folder = PathRules::parent(local_path).value_or(".");
    return download_then(target, remote_path, folder, PathRules::last_component(local_path),
                         [&](const std::string& part) -> Status {
                             Status renamed = rename_no_replace(part, local_path);
                             if (!renamed && renamed.error().code == EEXIST) {
                                 return Error{tr_positional("target already exists: {}",
                                                            {to_valid_utf8(local_path)})};
                             }
                             return renamed;
                         });
}

Result<std::string> scp_download_to_folder(const RemoteTarget& target, std::string_view remote_path,
                                           const std::string& folder) {
    std::string name = last_remote_name(remote_path);
    if (name.empty()) name = "download.bin";
    return download_then(
        target, remote_path, folder, name, [&](const std::string& part) -> Result<std::string> {
            for (int number = 0; number <= highest_number; ++number) {
                const std::string candidate =
                    PathRules::join(folder, number == 0 ? name : numbered_file_name(name, number));
                Status renamed = rename_no_replace(part, candidate);
                if (renamed) return candidate;
                if (renamed.error().code != EEXIST) return renamed.error();
            }
            return Error{tr_named("no free file name for {name}", {{"name", to_valid_utf8(name)}})};
        });
}

}  // namespace tovimar
