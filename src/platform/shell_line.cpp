/*
 * Turns a command line with placeholders into a script and its positional parameters.
 * bind_shell_placeholders walks the line once, tracking the quoting in a stack of frames and a
 * single-quote flag, and item_reference words each replacement for the state at that spot; other
 * text is copied unchanged. ShellLine::argv then places the items after the script, where sh reads
 * them as parameters.
 */
#include "platform/shell_line.h"

namespace tovimar {
namespace {

enum class Quoting { None, Double, Single };

// One nesting level of the line: the top level, a "$(…)" or a backquoted part.
struct Frame {
    enum class Kind { Top, Substitution, Backquote } kind = Kind::Top;
    bool in_double = false;
    int parens = 0;  // open "(" inside a substitution, its own included
};

// The shell text that gives `item` (or every item) as whole words in the quoting state.
std::string item_reference(int item, size_t item_count, Quoting quoting) {
    // kAllItems is -1, which as a size_t would look past the end, so it is ruled out before the
    // cast.
    if (item != ShellPlaceholder::kAllItems && static_cast<size_t>(item) >= item_count) return {};
    // Items count from 0 and shell parameters from 1, so item 0 is ${1}. The braces keep a
    // following digit out of the number: "$05" becomes ${1}5 inside double quotes.
    const std::string bare =
        item == ShellPlaceholder::kAllItems ? "$@" : "${" + std::to_string(item + 1) + "}";
    switch (quoting) {
        case Quoting::Double:
            return bare;
        case Quoting::Single:
            // Closes the single quotes, adds a double-quoted expansion and reopens them: '$0'
            // becomes ''"${1}"''.
            return "'\"" + bare + "\"'";
        case Quoting::None:
            break;
    }
    return '"' + bare + '"';
}

const ShellPlaceholder* placeholder_at(std::string_view rest,
                                       const std::vector<ShellPlaceholder>& placeholders) {
    for (const ShellPlaceholder& placeholder : placeholders) {
        if (rest.starts_with(placeholder.text)) return &placeholder;
    }
    return nullptr;
}

// Inside double quotes a backslash escapes just these; before another character it is plain text,
// so in "\{}" the placeholder still counts.
bool escaped_in_double_quotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

const std::vector<ShellPlaceholder>& run_command_placeholders() {
    static const std::vector<ShellPlaceholder> table = [] {
        // The rows hold string views into these strings, so they must be static to outlive the
        // initialiser.
        static const std::string digits[] = {"$0", "$1", "$2", "$3", "$4",
                                             "$5", "$6", "$7", "$8", "$9"};
        std::vector<ShellPlaceholder> rows{{"$@", ShellPlaceholder::kAllItems}};
        for (int k = 0; k < 10; ++k) rows.push_back({digits[k], k});
        return rows;
    }();
    return table;
}

const std::vector<ShellPlaceholder>& opener_placeholders() {
    static const std::vector<ShellPlaceholder> table = {
        {"{}", 0}, {"$0", 0}, {"$1", 0}, {"%s", 0}, {"$@", ShellPlaceholder::kAllItems}};
    return table;
}

std::vector<std::string> ShellLine::argv() const {
    // The second "sh" fills $0, so the first item lands in $1.
    std::vector<std::string> out{"/bin/sh", "-c", script, "sh"};
    out.insert(out.end(), items.begin(), items.end());
    return out;
}

ShellLine bind_shell_placeholders(std::string_view line,
                                  const std::vector<ShellPlaceholder>& placeholders,
                                  std::vector<std::string> items) {
    std::string out;
    std::vector<Frame> frames{Frame{}};
    // One flag serves all frames, because no frame opens or closes while it is set.
    bool in_single = false;
    for (size_t i = 0; i < line.size();) {
        const std::string_view rest = line.substr(i);
        // Fetched anew in each pass: pushing a frame below may reallocate the vector and leave
        // this reference dangling.
        Frame& frame = frames.back();
        const Quoting quoting = in_single         ? Quoting::Single
                                : frame.in_double ? Quoting::Double
                                                  : Quoting::None;
        // Tested before any shell syntax, so a placeholder is replaced inside single quotes as
        // well.
        if (const ShellPlaceholder* placeholder = placeholder_at(rest, placeholders)) {
            out += item_reference(placeholder->item, items.size(), quoting);
            i += placeholder->text.size();
            continue;
        }
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        size_t taken = 1;
        if (in_single) {
            if (c == '\'') in_single = false;
        } else if (c == '\\' && next != '\0' &&
                   (!frame.in_double || escaped_in_double_quotes(next))) {
            // Taking the escaped character along keeps it from starting a placeholder or a quote:
            // \$0 is copied as it stands.
            taken = 2;
        } else if (c == '$' && next == '$') {
            // Both signs go together so that the second cannot start a placeholder: $$0 stays $$0.
            taken = 2;
        } else if (c == '$' && next == '(') {
            // Starts at 1 for its own "(". In $(a (b) c) the count runs 1, 2, 1, 0, and the last
            // ")" closes the frame.
            frames.push_back({Frame::Kind::Substitution, false, 1});
            taken = 2;
        } else if (c == '`') {
            if (frame.kind == Frame::Kind::Backquote && !frame.in_double) {
                frames.pop_back();
            } else {
                frames.push_back({Frame::Kind::Backquote, false, 0});
            }
        } else if (c == '"') {
            frame.in_double = !frame.in_double;
        } else if (frame.in_double) {
            // Everything else inside double quotes is plain text.
        } else if (c == '\'') {
            in_single = true;
        } else if (c == '(' && frame.kind == Frame::Kind::Substitution) {
            ++frame.parens;
        } else if (c == ')' && frame.kind == Frame::Kind::Substitution && --frame.parens == 0) {
            frames.pop_back();
        }
        out.append(line.substr(i, taken));
        i += taken;
    }
    return {std::move(out), std::move(items)};
}

}  // namespace tovimar
