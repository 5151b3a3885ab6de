#pragma once
// Opener rules of `yazi.toml`: its [opener] tables, with the extensions its [open] rules give
// them, read as TOML; the tables as the program writes them back; and a rule's shell line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/shell_line.h"

namespace tovimar {

struct OpenerRule {
    std::string name;
    std::string run;                // a command template, see opener_shell_line
    std::vector<std::string> exts;  // lower case, without the dot; "*" serves every file
    bool operator==(const OpenerRule&) const = default;
};

// The rules of the [opener…] and [open…] tables of a yazi.toml text; only those tables are read
// as TOML, so the rest of the file may be looser. A rule is one table under `opener.NAME` (an
// array entry or the table itself) with a `run` string; its name is NAME. Its extensions come
// from "*.ext" texts of its `for` (a `for` naming another system than unix or linux leaves the
// entry out), from the open rules whose `use` names it and whose `name` holds "*.ext", ".ext"
// or "*", and from the "# exts:" line the writer puts under its table. Fails with
// "line {n}: {what}" when those tables are not TOML.
Result<std::vector<OpenerRule>> read_yazi_openers(std::string_view text);

// One [[opener.NAME]] table per rule (NAME quoted when it is not a bare key), its extensions in a
// "# exts:" line where Yazi does not look.
std::string written_opener_tables(const std::vector<OpenerRule>& openers);

// The rule's line for /bin/sh with `path` as the one item of its placeholders ("{}", "$0", "$1",
// "%s", "$@"); the path travels as an argument, never inside the line.
ShellLine opener_shell_line(const OpenerRule& rule, const std::string& path);

}  // namespace tovimar
