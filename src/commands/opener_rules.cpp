/*
 * Does the text and list work behind opener rules, without touching workspace state, disk or
 * processes. Matching starts from the file's extension, and the picker is built from the matches;
 * its filter then yields row indices rather than labels, so a choice can be traced back to its
 * rule. One typed line can be read in two ways: split into raw fields that can be joined again, or
 * parsed into a cleaned rule.
 */
#include "commands/opener_rules.h"

#include <algorithm>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {

std::string opener_extension(std::string_view path) {
    // Without a "/" `rfind` gives npos, and adding 1 wraps it to 0, so the whole path is the name.
    // Cutting the folders off first keeps a dot in "a.d/file" from counting. "b.TAR.GZ" gives
    // "gz", ".bashrc" gives "bashrc" and "name." gives nothing.
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    return to_lower_ascii(name.substr(dot + 1));
}

std::vector<OpenerRule> matching_opener_rules(const std::vector<OpenerRule>& rules,
                                              std::string_view path) {
    const std::string ext = opener_extension(path);
    std::vector<OpenerRule> found;
    if (ext.empty()) return found;
    for (const OpenerRule& rule : rules) {
        // Only the file's extension was lower-cased, so a rule's must already be lower-case to
        // match. A rule that lists both "*" and the extension is still added once.
        const bool serves = std::any_of(rule.exts.begin(), rule.exts.end(), [&](const std::string& e) {
            return e == "*" || e == ext;
        });
        if (serves) found.push_back(rule);
    }
    return found;
}

ListPicker opener_picker_for(const std::vector<OpenerRule>& rules, const std::string& path) {
    ListPicker picker;
    picker.rules = matching_opener_rules(rules, path);
    // Labels follow the order of `picker.rules`, so a label's index is also its rule's; the
    // default row added afterwards has the index `rules.size()`.
    for (const OpenerRule& rule : picker.rules) {
        picker.labels.push_back(rule.name + " \u2014 " + rule.run);
    }
    picker.labels.push_back(tr("Open with system default"));
    picker.title = open_with_title(path);
    picker.target = path;
    return picker;
}

std::string open_with_title(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    return tr_positional("Open with: {}", {is_valid_utf8(name) ? name : ""});
}

std::vector<size_t> filtered_picker_rows(const ListPicker& picker, std::string_view filter) {
    const std::string needle = to_lower_ascii(filter);
    std::vector<size_t> rows;
    for (size_t i = 0; i < picker.labels.size(); ++i) {
        if (needle.empty() || to_lower_ascii(picker.labels[i]).find(needle) != std::string::npos) {
            rows.push_back(i);
        }
    }
    return rows;
}

OpenerRuleFields opener_rule_fields(std::string_view line) {
    OpenerRuleFields fields;
    const size_t first = line.find(';');
    fields[0] = line.substr(0, first);
    if (first == std::string_view::npos) return fields;
    const size_t second = line.find(';', first + 1);
    // For "vim;txt;vim {}" the separators are at 3 and 7, so the middle field starts at 4 and is 7
    // - 3 - 1 = 3 characters long.
    fields[1] = line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                        : second - first - 1);
    if (second != std::string_view::npos) fields[2] = line.substr(second + 1);
    return fields;
}

std::string opener_rule_line(const OpenerRuleFields& fields) {
    // Only trailing empty fields are dropped; one in the middle keeps its place. "a", "", "c"
    // becomes "a;;c", while "a", "", "" becomes "a".
    size_t used = fields.size();
    while (used > 0 && fields[used - 1].empty()) --used;
    std::string line;
    for (size_t i = 0; i < used; ++i) {
        if (i > 0) line += ';';
        line += fields[i];
    }
    return line;
}

std::optional<OpenerRule> parse_opener_rule_line(std::string_view line) {
    const size_t first = line.find(';');
    const std::string_view name = trim_white_space(line.substr(0, first));
    std::string_view exts_text;
    std::string_view run;
    if (first != std::string_view::npos) {
        const std::string_view rest = line.substr(first + 1);
        const size_t second = rest.find(';');
        exts_text = rest.substr(0, second);
        if (second != std::string_view::npos) run = trim_white_space(rest.substr(second + 1));
    }
    OpenerRule rule{std::string(name), std::string(run), {}};
    size_t at = 0;
    // "*.TXT, .md" is cut at 5 and gives "txt"; the blank at 6 gives an empty piece, which is
    // skipped; ".md" then gives "md" and ends the loop. A lone "*" does not start with "*.", so it
    // survives as the wildcard. At the last piece `cut` is npos, and `substr` limits the huge
    // length to what is left.
    while (at <= exts_text.size()) {
        const size_t cut = exts_text.find_first_of(", \t", at);
        std::string_view piece = trim_white_space(exts_text.substr(at, cut - at));
        if (piece.starts_with("*.")) piece.remove_prefix(2);
        while (piece.starts_with('.')) piece.remove_prefix(1);
        if (!piece.empty()) rule.exts.push_back(to_lower_ascii(piece));
        if (cut == std::string_view::npos) break;
        at = cut + 1;
    }
    if (rule.name.empty() || rule.exts.empty()) return std::nullopt;
    return rule;
}

}  // namespace tovimar
