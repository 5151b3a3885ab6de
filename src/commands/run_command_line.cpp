#include "commands/run_command_line.h"

#include <algorithm>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/shell_line.h"

namespace tovimar {
namespace {

// The first `count` characters of UTF-8 text, and whether anything was cut.
std::pair<std::string_view, bool> first_characters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (seen++ == count) return {text.substr(0, at), true};
    }
    return {text, false};
}

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string run_command_title(std::string_view line) {
    const auto [head, cut] = first_characters(line, kRunCommandTitleChars);
    return cut ? std::string(head) + "\u2026" : std::string(head);
}

void remember_run_command(std::vector<std::string>& history, const std::string& line) {
    if (!history.empty() && history.back() == line) return;
    history.push_back(line);
    if (history.size() > kRunCommandHistory) {
        history.erase(history.begin(), history.end() - kRunCommandHistory);
    }
}

std::vector<std::string> complete_command_names(std::string_view text,
                                                const std::vector<std::string>& names) {
    size_t start = 0;
    while (start < text.size() && is_blank_byte(text[start])) ++start;
    const std::string_view word = text.substr(start);
    if (word.empty()) return {};
    for (const char c : word) {
        if (is_blank_byte(c) || c == '$' || c == '/') return {};
    }
    const std::string prefix = to_lower_ascii(word);
    std::vector<std::string> found;
    for (const std::string& name : names) {
        if (to_lower_ascii(name).starts_with(prefix)) found.push_back(name);
        if (found.size() == kCommandCompletions) break;
    }
    return found;
}

std::optional<std::vector<std::string>> console_program_argv(
    std::string_view line, const std::vector<std::string>& items) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank_byte(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !is_blank_byte(line[at])) ++at;
        const std::string_view word = line.substr(start, at - start);
        if (word.empty()) continue;
        const auto placeholder =
            std::ranges::find(run_command_placeholders(), word, &ShellPlaceholder::text);
        if (words.empty() || placeholder == run_command_placeholders().end()) {
            words.emplace_back(word);
        } else if (placeholder->item == ShellPlaceholder::kAllItems) {
            words.insert(words.end(), items.begin(), items.end());
        } else if (static_cast<size_t>(placeholder->item) < items.size()) {
            words.push_back(items[static_cast<size_t>(placeholder->item)]);
        }
    }
    if (words.empty()) return std::nullopt;
    std::string& program = words.front();
    if (program.starts_with('"')) program.erase(0, 1);
    if (program.ends_with('"')) program.pop_back();
    const std::string_view name = std::string_view(program).substr(program.rfind('/') + 1);
    for (const std::string_view console : {"sh", "bash", "dash", "zsh", "fish", "nu", "pwsh", "tmux"}) {
        if (name == console) return words;
    }
    return std::nullopt;
}

std::string shell_exit_failure_text(int code, std::string_view output) {
    const std::string exit = tr_named("exit {code}", {{"code", std::to_string(code)}});
    std::string_view last;
    std::string_view rest = output;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = trim_white_space(rest.substr(0, end));
        if (!line.empty()) last = line;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    if (last.empty()) return exit;
    return exit + " \u2014 " + std::string(first_characters(last, 80).first);
}

}  // namespace tovimar
