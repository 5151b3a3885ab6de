/*
 * Turns a verb name into a program launch on a detached thread, so errors go to a stream and not
 * back to the caller. run_verb picks the action: most verbs start a program and leave it running,
 * while eject waits for its tools, because the second command makes sense only after the first has
 * succeeded. The helpers return a Status, and the thread writes the failed ones out.
 */
#include "ops/shell_verbs.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "data/unicode_case.h"
#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/terminal_launch.h"
#include "platform/threads.h"
#include "platform/xdg_apps.h"

namespace tovimar {
namespace {

const Error kUnsupported{"unsupported on this system"};

// The program started detached when it is installed.
Status start_program(const std::string& program, std::vector<std::string> args,
                     const std::string& folder = {}) {
    const std::optional<std::string> found = find_on_path(program);
    if (!found) return Error{program + " not found"};
    ProcessSpec spec;
    // The path that was found replaces the bare name, so the file started is the one looked up.
    spec.argv = {*found};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.working_dir = folder;
    return spawn_detached(spec);
}

// A file gives its parent, a folder gives itself, and a path without a parent is returned
// unchanged.
std::string folder_of(const std::string& path) {
    if (is_folder_on_disk(path)) return path;
    return PathRules::parent(path).value_or(path);
}

Status edit(const std::string& path) {
    // The desktop's text editor is taken whatever the file's own type is; the environment
    // variables count only when there is none.
    if (const auto editor = default_application_for("text/plain")) {
        return launch_desktop_entry(*editor, path);
    }
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* program = std::getenv(name);
        // A variable that is set but empty is passed over like an unset one.
        if (program && *program) return start_in_terminal({program, path}, folder_of(path));
    }
    return Error{"no editor"};
}

// The tool's own message when it fails: the last line it wrote to stderr, else its exit code.
Status run_to_end(const std::vector<std::string>& argv) {
    ProcessSpec spec;
    spec.argv = argv;
    RunOptions options;
    options.timeout = std::chrono::seconds(60);
    const Result<ProcessOutput> ran = run_process(spec, options);
    if (!ran) return ran.error();
    // A timed-out run counts as failed even if its exit code is 0.
    if (ran->exit_code == 0 && !ran->timed_out) return {};
    // Trailing line ends go first, or the last line would come out empty: "Working\nDevice busy\n"
    // becomes "Device busy".
    std::string_view err = ran->err;
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.remove_suffix(1);
    const size_t last = err.rfind('\n');
    if (last != std::string_view::npos) err.remove_prefix(last + 1);
    if (!err.empty()) return Error{std::string(err)};
    return Error{argv.front() + " failed (" + std::to_string(ran->exit_code) + ")"};
}

Status eject(const std::string& path) {
    const std::optional<DriveMount> drive = drive_holding_path(path);
    const auto installed = [](std::string_view program) { return find_on_path(program).has_value(); };
    // A path on no known drive gives an empty list, and so ends in the same error as a system
    // without a suitable tool.
    const std::vector<std::vector<std::string>> commands =
        drive ? eject_commands(*drive, installed) : std::vector<std::vector<std::string>>{};
    if (commands.empty()) return kUnsupported;
    for (const std::vector<std::string>& argv : commands) {
        // The first failure stops the sequence, so a drive that could not be unmounted is not
        // powered off.
        if (Status done = run_to_end(argv); !done) return done;
    }
    return {};
}

Status run_verb(const std::string& path, const std::string& verb) {
    // Verbs match in any ASCII case, so "RunAs" and "runas" are the same.
    const std::string lower = to_lower_ascii(verb);
    if (lower == "open" || lower == "opennewwindow") return open_default(path);
    if (lower == "edit") return edit(path);
    // The "--" ends the options, so a path that begins with a dash is still taken as a file.
    if (lower == "print") return start_program("lp", {"--", path});
    if (lower == "runas") {
        // Folders usually carry the execute bit too, as their search permission, so X_OK alone
        // would let them through.
        if (::access(path.c_str(), X_OK) != 0 || is_folder_on_disk(path)) return kUnsupported;
        return start_program("pkexec", {path}, folder_of(path));
    }
    if (lower == "opencontainercmdhere") {
        const std::optional<std::string> terminal = find_terminal_emulator();
        if (!terminal) return Error{"no terminal emulator found"};
        ProcessSpec spec;
        spec.argv = {*terminal};
        // The terminal gets no arguments; it learns the folder only from its working directory.
        spec.working_dir = folder_of(path);
        return spawn_detached(spec);
    }
    if (lower == "openpowershellhere") {
        // Looked up first, so that a missing pwsh is reported here and not left to a terminal that
        // has nothing to run.
        if (!find_on_path("pwsh")) return Error{"pwsh not found"};
        return start_in_terminal({"pwsh"}, folder_of(path));
    }
    if (lower == "manage") return start_program("gnome-disks", {});
    if (lower == "eject") return eject(path);
    return kUnsupported;
}

}  // namespace

std::vector<std::vector<std::string>> eject_commands(
    const DriveMount& drive, const std::function<bool(std::string_view program)>& installed) {
    // A source outside /dev/, such as a network share, has no block device to name and falls
    // through to gio.
    if (drive.source.starts_with("/dev/") && installed("udisksctl")) {
        return {{"udisksctl", "unmount", "-b", drive.source},
                {"udisksctl", "power-off", "-b", drive.source}};
    }
    if (installed("gio")) return {{"gio", "mount", "-e", drive.mount_point}};
    return {};
}

void invoke_shell_verb(const std::string& path, const std::string& verb, std::ostream& errors) {
    if (path.empty() || verb.empty()) {
        errors << "[invoke_shell_verb] empty path or verb\n";
        return;
    }
    try {
        // Path and verb are copied into the thread, but the stream is held by reference.
        spawn_named_thread("shell-verb", [path, verb, &errors] {
            const Status done = run_verb(path, verb);
            if (!done) {
                errors << "[invoke_shell_verb] " << verb << " " << path << ": "
                       << done.error().message << std::endl;
            }
        }).detach();
    } catch (const std::system_error& error) {
        errors << "[invoke_shell_verb] " << verb << " " << path << ": " << error.what() << "\n";
    }
}

void invoke_shell_verb(const std::string& path, const std::string& verb) {
    // std::cerr lasts as long as the program, which meets the lifetime the thread needs.
    invoke_shell_verb(path, verb, std::cerr);
}

}  // namespace tovimar
