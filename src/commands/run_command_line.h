#pragma once
// The pure parts of the run-command prompt: the task title, the history, the completion of
// program names, console programs' words and the failure text of a non-zero exit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

inline constexpr size_t kRunCommandHistory = 30;
inline constexpr size_t kRunCommandTitleChars = 48;
inline constexpr size_t kCommandCompletions = 8;

// The typed line, cut after 48 characters with "…".
std::string run_command_title(std::string_view line);

// Appends `line` unless it repeats the newest entry; the oldest go past 30.
void remember_run_command(std::vector<std::string>& history, const std::string& line);

// Up to 8 of `names` (sorted) that begin with the first word of `text`, ignoring ASCII case;
// none once a second word has begun or when the word holds "$" or "/".
std::vector<std::string> complete_command_names(std::string_view text,
                                                const std::vector<std::string>& names);

// The words of `line` when its program (the first word without surrounding double quotes, the
// name after its last "/") is a shell or terminal multiplexer that needs a terminal of its own:
// sh, bash, dash, zsh, fish, nu, pwsh, tmux. The program word loses its quotes; a later word that
// is exactly "$@" or "$0".."$9" becomes the items it stands for (no shell reads them); the others
// stay as they are, one argument each.
std::optional<std::vector<std::string>> console_program_argv(std::string_view line,
                                                             const std::vector<std::string>& items);

// "exit {code}", then " — " and the last non-empty line of the output, trimmed and cut to 80
// characters.
std::string shell_exit_failure_text(int code, std::string_view output);

}  // namespace tovimar
