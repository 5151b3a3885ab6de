/*
 * Builds the arguments and environment of an OpenSSH child, runs it, and turns its end into text
 * or an error. run_ssh goes through run_ssh_child, which adds shared options, port, login
 * arguments and last the destination with the command. A non-zero exit is still a result there;
 * run_ssh is where it becomes an error.
 */
#include "remote/ssh_runner.h"

#include <cstdio>
#include <cstdlib>

#include "data/app_log.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "platform/split_text.h"
#include "remote/ssh_auth.h"
#include "remote/ssh_connection_reuse.h"
#include "remote/ssh_destination.h"

namespace tovimar {
namespace {

// 256 * 1,048,576 = 268,435,456 bytes, given to run_process as the output limit of one child.
constexpr size_t ssh_output_limit = 256u << 20;

bool is_host_key_note(std::string_view line) {
    return line.find("Permanently added") != std::string_view::npos;
}

// Blank lines go too, and each kept line ends in a newline even if the last one had none.
std::string without_host_key_notes(std::string_view text) {
    std::string kept;
    for (std::string_view line : split_nonempty(text, '\n')) {
        if (is_host_key_note(line)) continue;
        kept.append(line);
        kept += '\n';
    }
    return kept;
}

void append(ProcessSpec& spec, std::initializer_list<std::string> args) {
    spec.argv.insert(spec.argv.end(), args);
}

}  // namespace

bool ssh_available() { return find_on_path("ssh").has_value(); }

bool ssh_program_available(std::string_view program) {
    return find_on_path(program).has_value() || ssh_available();
}

std::string openssh_missing_message() {
    return tr("install the OpenSSH client (package openssh-client)");
}

SshChild new_ssh_child(std::string program, const RemoteTarget& target, bool fresh) {
    SshChild child;
    child.spec.new_session = true;
    child.spec.argv = {std::move(program)};
    // Options must stand before the destination, because ssh takes the words after it as the
    // remote command. With an interval of 5 seconds and a count of 3, a silent server is given up
    // after about 15 seconds.
    append(child.spec, {"-o", "StrictHostKeyChecking=accept-new", "-o", "ConnectTimeout=12", "-o",
                        "NumberOfPasswordPrompts=1", "-o", "ServerAliveInterval=5", "-o",
                        "ServerAliveCountMax=3"});
    for (std::string& arg : connection_reuse_args(target, fresh)) {
        child.spec.argv.push_back(std::move(arg));
    }
    return child;
}

Status add_scp_auth_args(SshChild& child, const RemoteTarget& target) {
    switch (ssh_auth_mode(target)) {
        case SshAuthMode::key:
            // BatchMode makes a key that needs a passphrase fail instead of waiting for an answer;
            // IdentitiesOnly keeps other keys of an agent from being offered.
            append(child.spec, {"-i", trimmed_key_path(target), "-o", "BatchMode=yes", "-o",
                                "IdentitiesOnly=yes"});
            return {};
        case SshAuthMode::none:
            append(child.spec, {"-o", "BatchMode=yes"});
            return {};
        case SshAuthMode::password:
            break;
    }
    const std::optional<std::string> program = current_exe_path();
    if (!program) return Error{"cannot find the askpass program (our own executable)"};
    Result<std::unique_ptr<AskpassGrant>> grant = grant_askpass(target.password);
    if (!grant) return grant.error();
    // The grant moves into the child before its variables are read, so it lasts as long as the
    // SshChild, which run_ssh_child holds until the process has ended.
    child.askpass = std::move(grant).value();
    auto& env = child.spec.env_set;
    env.emplace_back("SSH_ASKPASS", *program);
    // "force" has ssh call the askpass program even when it has a terminal. Clients that don't
    // know this variable look for DISPLAY instead, so one is set when the environment has none.
    env.emplace_back("SSH_ASKPASS_REQUIRE", "force");
    if (!std::getenv("DISPLAY")) env.emplace_back("DISPLAY", "1");
    for (auto& variable : child.askpass->child_environment()) env.push_back(std::move(variable));
    return {};
}

Result<ProcessOutput> run_ssh_child(const RemoteTarget& target, std::string_view command,
                                    const SshRunOptions& options) {
    if (!ssh_available()) return Error{openssh_missing_message()};
    if (Status valid = check_ssh_destination(target); !valid) return valid.error();
    SshChild child = new_ssh_child("ssh", target, options.fresh);
    append(child.spec, {"-p", std::to_string(target.port)});
    if (Status auth = add_scp_auth_args(child, target); !auth) return auth.error();
    append(child.spec, {format_ssh_destination(target), std::string(command)});
    RunOptions run;
    run.max_output_bytes = ssh_output_limit;
    run.timeout = options.time_limit;
    Result<ProcessOutput> ran = run_process(child.spec, run);
    if (!ran) return Error{tr_named("cannot start ssh: {e}", {{"e", ran.error().message}})};
    // Logged whatever the exit code, so ssh_failure_detail can drop these lines without losing
    // them.
    log_host_key_notes(ran->err);
    return ran;
}

Error ssh_failure(const RemoteTarget& target, const ProcessOutput& output) {
    return Error{tr_positional("ssh failed ({}): {}", {exit_status_text(output.exit_code),
                                                       ssh_failure_detail(target, output)})};
}

// A code with the top bit set is shown as its 32-bit pattern: -1 gives "exit code: 0xffffffff",
// while 255 stays decimal.
std::string exit_status_text(int exit_code) {
    const auto code = static_cast<uint32_t>(exit_code);
    if (code & 0x80000000u) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", code);
        return std::string("exit code: ") + hex;
    }
    return "exit code: " + std::to_string(exit_code);
}

std::string ssh_failure_detail(const RemoteTarget& target, const ProcessOutput& output) {
    // Looked for first, because ssh wraps this message in a banner of many lines that would
    // otherwise become the detail.
    if (output.err.find("REMOTE HOST IDENTIFICATION HAS CHANGED") != std::string::npos) {
        return tr_named(
            "host key of {host}:{port} has changed; connection refused (if the server was "
            "reinstalled, remove the old key with ssh-keygen -R)",
            {{"host", target.host}, {"port", std::to_string(target.port)}});
    }
    // Standard error that held nothing but host-key notes is empty by now, so standard output gets
    // its turn; when both are empty, so is the detail.
    std::string detail(trim_white_space(to_valid_utf8(without_host_key_notes(output.err))));
    if (detail.empty()) detail = trim_white_space(to_valid_utf8(output.out));
    return detail;
}

void log_host_key_notes(std::string_view stderr_text) {
    for (std::string_view line : split_nonempty(stderr_text, '\n')) {
        if (is_host_key_note(line)) log_line("remote", trim_white_space(line));
    }
}

Result<std::string> run_ssh(const RemoteTarget& target, std::string_view command,
                            const SshRunOptions& options) {
    Result<ProcessOutput> ran = run_ssh_child(target, command, options);
    if (!ran) return ran.error();
    if (ran->exit_code == 0) return to_valid_utf8(ran->out);
    return ssh_failure(target, *ran);
}

}  // namespace tovimar
