/*
 * Runs a shell line and boils its output down to a short tail. The process layer first bounds each
 * stream in bytes while reading; once the run ends, the streams are joined and cut by lines and
 * then by characters. A run that could not start or was cancelled skips that second step.
 */
#include "ops/shell_command.h"

#include <vector>

#include "data/utf8.h"
#include "platform/process.h"

namespace tovimar {
namespace {

// Each stream keeps this many of its newest bytes while it is read: far more than the 8000
// characters (at most 4 bytes each) that are kept in the end.
constexpr size_t kTailBytes = 256u << 10;

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::string_view trim_end(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                             text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The last `count` characters of valid UTF-8 text.
std::string_view last_characters(std::string_view text, size_t count) {
    size_t seen = 0;
    size_t at = text.size();
    while (at > 0) {
        --at;
        // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted and the
        // cut never splits one: the last 1 of "aé" is both bytes of "é".
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++seen == count) break;
    }
    return seen < count ? text : text.substr(at);
}

}  // namespace

std::string captured_shell_output(std::string_view out, std::string_view err) {
    // The byte limit may have cut a stream in the middle of a character, and last_characters needs
    // valid text.
    std::string text = to_valid_utf8(out);
    if (!is_blank(err)) {
        if (!text.empty()) text += '\n';
        text += to_valid_utf8(err);
    }
    std::string_view kept = trim_end(text);
    size_t lines = 0;
    for (size_t at = kept.size(); at > 0; --at) {
        if (kept[at - 1] == '\n' && ++lines == kShellOutputLines) {
            kept.remove_prefix(at);
            break;
        }
    }
    return std::string(last_characters(kept, kShellOutputChars));
}

ShellCommandResult run_shell_command(const ShellLine& line, const std::string& folder, bool capture,
                                     const std::atomic<bool>& cancel) {
    ProcessSpec spec;
    spec.argv = line.argv();
    spec.working_dir = folder;
    spec.new_session = true;
    RunOptions options;
    options.cancel = &cancel;
    options.discard_output = !capture;
    options.keep_tail = true;
    options.max_output_bytes = kTailBytes;
    const Result<ProcessOutput> ran = run_process(spec, options);
    if (!ran) return {.error = ran.error().message};
    if (ran->cancelled) return {.error = "cancelled"};
    // ok means the command ran to an end, not that it succeeded: a non-zero exit code is reported
    // here too.
    return {.ok = true,
            .exit_code = ran->exit_code,
            .output = capture ? captured_shell_output(ran->out, ran->err) : std::string()};
}

}  // namespace tovimar
