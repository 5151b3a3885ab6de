#pragma once
// Starting the OpenSSH client programs (ssh, scp, sftp) for one connection: the options every
// child gets, the way it logs in, and turning its end into a result or one clear error line.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/askpass_broker.h"
#include "platform/process.h"
#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

struct SshRunOptions {
    bool fresh = false;  // prove the credentials on a new connection, no control master
    std::optional<std::chrono::milliseconds> time_limit;  // the child is ended when it passes
};

// A child being built; in password mode it holds the askpass grant until it is dropped.
struct SshChild {
    ProcessSpec spec;
    std::unique_ptr<AskpassGrant> askpass;
};

// True when "ssh" is on PATH (asked anew each call).
bool ssh_available();

// True when `program` ("scp", "sftp") or else ssh is on PATH.
bool ssh_program_available(std::string_view program);

// The text shown when the OpenSSH client is missing.
std::string openssh_missing_message();

// A child of `program` with the options shared by all children (host-key rule, connection and
// keep-alive limits, one password prompt, connection reuse); stdin /dev/null, own session.
SshChild new_ssh_child(std::string program, const RemoteTarget& target, bool fresh);

// Appends the login arguments of the target's mode to an ssh, scp or sftp child; password mode
// sets the askpass environment. Fails when the askpass broker cannot be reached.
Status add_scp_auth_args(SshChild& child, const RemoteTarget& target);

// Runs one remote shell command (already quoted) and gives the child's end, whatever its exit
// code; an error only when nothing could be run.
Result<ProcessOutput> run_ssh_child(const RemoteTarget& target, std::string_view command,
                                    const SshRunOptions& options = {});

// "ssh failed ({}): {}" of a run that did not exit 0.
Error ssh_failure(const RemoteTarget& target, const ProcessOutput& output);

// run_ssh_child and ssh_output_or_error, with the output decoded as UTF-8 (invalid bytes
// replaced).
Result<std::string> run_ssh(const RemoteTarget& target, std::string_view command,
                            const SshRunOptions& options = {});

// "exit code: 255".
std::string exit_status_text(int exit_code);

// The one line that explains a failed child: its standard error (else standard output), with
// the client's notes on newly remembered host keys moved to the app log and a changed host key
// said in one line.
std::string ssh_failure_detail(const RemoteTarget& target, const ProcessOutput& output);

// Writes the client's "Permanently added" notes of a finished child to the app log.
void log_host_key_notes(std::string_view stderr_text);

}  // namespace tovimar
