#pragma once
// A shell line whose placeholders stand for items (selected paths, an opener's file): every
// placeholder becomes a reference to a positional parameter of `/bin/sh -c`, written for the
// quoting state it stands in, and the items travel as those parameters. No byte of an item ever
// enters the script text, so nothing in a file name is parsed as shell code.

#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// A placeholder's text and what it stands for: the item of that number, or every item.
struct ShellPlaceholder {
    static constexpr int kAllItems = -1;
    std::string_view text;
    int item = kAllItems;
};

// "$@" is every item, "$0".."$9" the item of that number.
const std::vector<ShellPlaceholder>& run_command_placeholders();
// "{}", "$0", "$1", "%s" and "$@" all stand for the one item.
const std::vector<ShellPlaceholder>& opener_placeholders();

struct ShellLine {
    std::string script;              // for `/bin/sh -c`
    std::vector<std::string> items;  // its positional parameters $1, $2, …
    bool operator==(const ShellLine&) const = default;

    // {"/bin/sh", "-c", script, "sh", items…}
    std::vector<std::string> argv() const;
};

// Rewrites each placeholder of `line` (not after a backslash that escapes it) by its quoting
// state: unquoted one quoted word per item ("${1}", "$@"); inside double quotes a bare
// expansion (${1}, $@); inside single quotes the quote closed and reopened around the quoted
// word. Command substitutions and backquotes start fresh quoting states inside. "$$" stays the
// shell's own. A placeholder past the last item becomes nothing.
ShellLine bind_shell_placeholders(std::string_view line,
                                  const std::vector<ShellPlaceholder>& placeholders,
                                  std::vector<std::string> items);

}  // namespace tovimar
