#include "commands/run_command_commands.h"

#include <atomic>

#include "commands/command_context.h"
#include "commands/navigation_commands.h"
#include "commands/run_command_line.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/shell_command.h"
#include "pane/pane_navigation.h"
#include "platform/elevated_console.h"
#include "platform/path_executables.h"
#include "platform/terminal_launch.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

std::string active_folder(const WorkspaceState& state) {
    const PanePtr pane = active_pane_entity(state);
    return pane ? pane->location.current_location : std::string();
}

// Closes the channel however the thread ends, so a vanished run is noticed.
struct CloseOnExit {
    std::shared_ptr<Channel<ShellCommandResult>> channel;
    ~CloseOnExit() { channel->close(); }
};

void spawn_shell_command_task(WorkspaceState& state, const ShellLine& line,
                              const std::string& typed, bool capture) {
    const uint64_t id = state.activity.begin_task("Command", run_command_title(typed), 1);
    const BackgroundTask* task = state.activity.find(id);
    CancelFlag cancel = task && task->cancel ? task->cancel : std::make_shared<std::atomic<bool>>();
    auto channel = std::make_shared<Channel<ShellCommandResult>>();
    state.command_runs.shells.push_back({id, channel});
    spawn_named_thread("shell-cmd", [channel, line, folder = active_folder(state), capture, cancel] {
        const CloseOnExit closing{channel};
        channel->send(run_shell_command(line, folder, capture, *cancel));
    }).detach();
}

void finish_shell_run(WorkspaceState& state, uint64_t id, const ShellCommandResult& result) {
    const NoteNow now = note_now();
    const TaskNotify notify{state.activity_open, state.current_settings.toast_on_done};
    if (!result.ok && result.error == "cancelled") {
        show_command_status(state, tr("command cancelled"));
        return;
    }
    if (!result.ok) {
        state.activity.fail_task(id, result.error, state.notes, notify, now);
        show_command_status(state, tr_named("command failed: {e}", {{"e", result.error}}));
        return;
    }
    if (!result.output.empty()) state.activity.set_task_row_detail(id, result.output);
    if (result.exit_code == 0) {
        state.activity.finish_task(id, state.notes, notify, now);
        show_command_status(state, tr("command finished"));
        if (const PanePtr pane = active_pane_entity(state)) refresh_pane(*pane);
        return;
    }
    state.activity.fail_task(id, shell_exit_failure_text(result.exit_code, result.output),
                             state.notes, notify, now);
    show_command_status(state, tr_named("command failed (exit {code})",
                                        {{"code", std::to_string(result.exit_code)}}));
}

// An elevated shell or a console program, started on a worker.
void launch_program(WorkspaceState& state, std::function<Status()> start, std::string typed) {
    launch_on_worker(state.command_runs, "console-launch", [start = std::move(start), typed] {
        const Status started = start();
        if (!started) return tr_named("command failed: {e}", {{"e", started.error().message}});
        return tr_named("opened {cmd}", {{"cmd", typed}});
    });
}

}  // namespace

void open_run_command_prompt(WorkspaceState& state, bool capture) {
    state.run_command_open = true;
    state.run_command_block = capture;
    state.run_command_text.clear();
    state.run_command_completions.clear();
    state.run_command_focus_pending = true;
    prewarm_path_executables();
    show_command_status(state,
                        capture ? "run command (blocking, captured): $0..$9 selected - $@ all selected"
                                : "run command: $0..$9 selected - $@ all selected - Enter runs");
}

void set_run_command_text(WorkspaceState& state, std::string text) {
    state.run_command_text = std::move(text);
    state.run_command_completions =
        complete_command_names(state.run_command_text, path_executables_if_ready());
}

void submit_run_command(WorkspaceState& state) {
    if (!state.run_command_open) return;
    const std::string typed(trim_white_space(state.run_command_text));
    const bool capture = state.run_command_block;
    state.run_command_open = false;
    state.run_command_text.clear();
    state.run_command_completions.clear();
    if (typed.empty()) return show_command_status(state, tr("command input cancelled"));
    remember_run_command(state.run_command_history, typed);

    const std::vector<std::string> items = selected_paths(state);
    const std::string folder = active_folder(state);
    if (typed.starts_with('!')) {
        const std::string_view rest = trim_white_space(std::string_view(typed).substr(1));
        if (rest.empty()) return show_command_status(state, tr("command input cancelled"));
        return launch_program(
            state,
            [line = bind_shell_placeholders(rest, run_command_placeholders(), items), folder] {
                return start_elevated_console(line, folder);
            },
            typed);
    }
    if (std::optional<std::vector<std::string>> argv = console_program_argv(typed, items)) {
        return launch_program(
            state, [argv = std::move(*argv), folder] { return start_in_terminal(argv, folder); },
            typed);
    }
    spawn_shell_command_task(
        state, bind_shell_placeholders(typed, run_command_placeholders(), items), typed, capture);
}

bool take_command_runs(WorkspaceState& state) {
    bool changed = false;
    std::vector<ShellRun>& shells = state.command_runs.shells;
    for (size_t i = 0; i < shells.size();) {
        std::variant<ShellCommandResult, ChannelState> got = shells[i].result->try_recv();
        if (std::holds_alternative<ChannelState>(got) &&
            std::get<ChannelState>(got) == ChannelState::Empty) {
            ++i;
            continue;
        }
        const uint64_t id = shells[i].task_id;
        shells.erase(shells.begin() + static_cast<std::ptrdiff_t>(i));
        const ShellCommandResult result =
            std::holds_alternative<ShellCommandResult>(got)
                ? std::get<ShellCommandResult>(std::move(got))
                : ShellCommandResult{.error = "command thread interrupted"};
        finish_shell_run(state, id, result);
        changed = true;
    }
    auto& launches = state.command_runs.launches;
    for (size_t i = 0; i < launches.size();) {
        std::variant<std::string, ChannelState> got = launches[i]->try_recv();
        if (std::string* status = std::get_if<std::string>(&got)) {
            show_command_status(state, *status);
            changed = true;
        } else if (std::get<ChannelState>(got) == ChannelState::Empty) {
            ++i;
        } else {
            launches.erase(launches.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return changed;
}

StateHandlerRows run_command_handler_rows() {
    return {
        letter_handler_row(Action::WiredRunShell, ";", true,
                           [](WorkspaceState& s) { open_run_command_prompt(s, false); }),
        letter_handler_row(Action::WiredRunShellBlock, ":", true,
                           [](WorkspaceState& s) { open_run_command_prompt(s, true); }),
    };
}

}  // namespace tovimar
