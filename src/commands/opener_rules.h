#pragma once
// Opener rules as the commands use them: which rules serve a file, the picker's rows and filter,
// and a rule read from the one-line "name;exts;command template" prompt.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/yazi_config.h"
#include "workspace/list_picker.h"

namespace tovimar {

// The lower-cased text after the last "." of the file name; empty without one.
std::string opener_extension(std::string_view path);

// The rules, in order, whose extensions hold the file's extension or "*"; a file without an
// extension matches none.
std::vector<OpenerRule> matching_opener_rules(const std::vector<OpenerRule>& rules,
                                              std::string_view path);

// The "Open with" picker of `path`: a "{name} — {run}" row per matching rule, then the
// translated "Open with system default".
ListPicker opener_picker_for(const std::vector<OpenerRule>& rules, const std::string& path);

// "Open with: {file name}" (an empty name where it is not valid UTF-8).
std::string open_with_title(const std::string& path);

// The rows whose lower-cased label holds the lower-cased (untrimmed) filter; every row for an
// empty filter.
std::vector<size_t> filtered_picker_rows(const ListPicker& picker, std::string_view filter);

// "name;exts;command": the name trimmed, the extensions split at "," and blanks with "*." and
// leading dots removed and lower-cased, the rest (which may hold ";") trimmed. None without a
// name or without an extension.
std::optional<OpenerRule> parse_opener_rule_line(std::string_view line);

// The typed line's three fields (name, extensions, command): its pieces at the first two ";",
// untrimmed; the command keeps any further ";".
using OpenerRuleFields = std::array<std::string, 3>;
OpenerRuleFields opener_rule_fields(std::string_view line);

// The line of three fields, ";" between them and none after the last non-empty one, so that
// `opener_rule_fields` gives them back when the first two hold no ";".
std::string opener_rule_line(const OpenerRuleFields& fields);

}  // namespace tovimar
