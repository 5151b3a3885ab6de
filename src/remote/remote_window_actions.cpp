#include "remote/remote_window_actions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "data/data_paths.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "remote/remote_failure.h"
#include "remote/ssh_destination.h"
#include "remote/ssh_runner.h"

namespace tovimar {
namespace {

// The batch file, written whole and readable by us alone.
Status write_batch_file(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return os_error(errno, "write batch file", path);
    ::fchmod(fd, 0600);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return os_error(err, "write batch file", path);
        }
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    return {};
}

std::string cut_to_characters(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i) pos += decode_utf8_at(text, pos).length;
    return to_valid_utf8(text.substr(0, pos));
}

}  // namespace

std::string remote_transfer_failure_text(std::string_view error) {
    if (remote_failure_kind(error) != RemoteFailureKind::authentication) return std::string(error);
    const std::string auth = tr_named(
        "Remote authentication/connection failed: {e}. Check the key, password, or click "
        "'Reconnect'.",
        {{"e", std::string(error)}});
    return tr_positional("{} (connection can be retried)", {auth});
}

std::vector<std::string> sftp_batch_commands(std::string_view text) {
    std::vector<std::string> commands;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = trim_white_space(text.substr(start, end - start));
        if (!piece.empty()) commands.emplace_back(piece);
        start = end + 1;
    }
    return commands;
}

std::string sftp_batch_summary(std::string_view output) {
    const std::string_view trimmed = trim_white_space(output);
    if (trimmed.empty()) return "done";
    const size_t line = trimmed.rfind('\n');
    std::string_view last = line == std::string_view::npos ? trimmed : trimmed.substr(line + 1);
    if (last.ends_with('\r')) last.remove_suffix(1);
    return cut_to_characters(last, kBatchSummaryLength);
}

Result<std::string> run_sftp_batch(const RemoteTarget& target,
                                   const std::vector<std::string>& commands) {
    if (!ssh_program_available("sftp")) return Error{openssh_missing_message()};
    if (Status valid = check_ssh_destination(target); !valid) return valid.error();
    const std::string folder = data_cache_path("remote");
    if (Status made = create_dirs(folder, 0700); !made) return made.error();
    const std::string batch =
        PathRules::join(folder, "batch-" + std::to_string(::getpid()) + ".txt");
    std::string text;
    for (const std::string& command : commands) text += command + "\n";
    if (Status written = write_batch_file(batch, text); !written) return written.error();

    SshChild child = new_ssh_child("sftp", target, false);
    if (Status auth = add_scp_auth_args(child, target); !auth) {
        ::unlink(batch.c_str());
        return auth.error();
    }
    child.spec.argv.insert(child.spec.argv.end(), {"-b", batch, "-P", std::to_string(target.port),
                                                   format_ssh_destination(target)});
    const Result<ProcessOutput> ran = run_process(child.spec);
    ::unlink(batch.c_str());
    if (!ran) return Error{tr_named("cannot start sftp: {e}", {{"e", ran.error().message}})};
    log_host_key_notes(ran->err);
    if (ran->exit_code != 0) {
        return Error{tr_positional("sftp failed: {}", {ssh_failure_detail(target, *ran)})};
    }
    return sftp_batch_summary(to_valid_utf8(ran->out));
}

std::string default_rename_draft(std::string_view selected) {
    const size_t slash = selected.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? selected : selected.substr(slash + 1);
    return to_valid_utf8(name) + "_renamed";
}

std::string remote_size_text(const RemoteEntry& entry) {
    if (entry.is_dir) return {};
    const uint64_t s = entry.size;
    char text[48];
    if (s < 1024) {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(s));
    } else if (s < 1'048'576) {
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(s) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(s) / 1'048'576.0);
    }
    return text;
}

}  // namespace tovimar
