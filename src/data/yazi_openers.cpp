/*
 * Reads opener rules out of a yazi.toml text, writes them back as tables, and binds a rule to a
 * path. Reading goes over the text twice: opener_part_of scans raw lines for the extension notes,
 * which a TOML parser drops as comments, and the parser then yields the tables themselves. The two
 * results are joined by opener name and entry number, so both must count entries alike. Extensions
 * from `for`, the notes and the open rules all go through add_ext, which keeps each once.
 * written_opener_tables produces the notes that the reader picks up again.
 */
#include "data/yazi_openers.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "data/toml_part.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

// The writer and the line scan in opener_part_of share this text; changing it would lose the
// extensions in files already written.
constexpr std::string_view kExtsNote = "# exts:";

// The star and the dot belong to a run, so "*.tar.gz" stays whole. A plus sign does not: "*.c++"
// in a `for` text gives "c", while a note gives "c++".
bool is_ext_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '*' || c == '.';
}

void add_ext(std::string ext, std::vector<std::string>& exts) {
    if (!ext.empty() && std::find(exts.begin(), exts.end(), ext) == exts.end())
        exts.push_back(std::move(ext));
}

// Every run of letters, digits, "*" and "." beginning with "*.", lower-cased, without "*.".
void add_star_extensions(std::string_view text, std::vector<std::string>& exts) {
    size_t i = 0;
    while (i < text.size()) {
        if (!is_ext_char(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && is_ext_char(text[end])) ++end;
        const std::string_view run = text.substr(i, end - i);
        if (run.starts_with("*.") && run.size() > 2) add_ext(to_lower_ascii(run.substr(2)), exts);
        i = end;
    }
}

// The writer's "# exts: *.png *.c++ *.*" after its mark: each "*.ext" exactly, "*.*" for "*".
void add_noted_extensions(std::string_view note, std::vector<std::string>& exts) {
    // The blank after the mark gives an empty piece, which is skipped: " *.png *.*" splits into
    // "", "*.png" and "*.*" and adds "png" and "*".
    while (!note.empty()) {
        const size_t cut = note.find_first_of(" \t");
        const std::string_view piece = note.substr(0, cut);
        if (piece.starts_with("*.") && piece.size() > 2) add_ext(to_lower_ascii(piece.substr(2)), exts);
        if (cut == std::string_view::npos) break;
        note.remove_prefix(cut + 1);
    }
}

// An open rule's `name` = "*.png, .jpg | *": its extensions, "*" for every file.
void add_rule_name_extensions(std::string_view name, std::vector<std::string>& exts) {
    // A comma followed by a blank leaves an empty piece, which matches no branch: "*.png, .jpg |
    // *" adds "png", "jpg" and "*". A plain name such as "Makefile" adds nothing.
    while (!name.empty()) {
        const size_t cut = name.find_first_of(" \t,|");
        const std::string_view piece = trim_white_space(name.substr(0, cut));
        if (piece == "*") {
            add_ext("*", exts);
        } else if (piece.starts_with("*.")) {
            add_ext(to_lower_ascii(piece.substr(2)), exts);
        } else if (piece.starts_with('.')) {
            add_ext(to_lower_ascii(piece.substr(1)), exts);
        }
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
}

bool is_opener_part(std::string_view key) {
    for (const std::string_view table : {"opener", "open"}) {
        // Equality is tested first, so a key that gets as far as the index is longer than the
        // table name and key[table.size()] exists. The dot keeps "opening" out.
        if (key == table || (key.starts_with(table) && key[table.size()] == '.')) {
            return true;
        }
    }
    return false;
}

// The NAME of a "[[opener.NAME]]" header, its quotes undone by TOML itself.
std::optional<std::string> opener_array_name(std::string_view raw) {
    const std::string_view line = trim_white_space(raw);
    if (!line.starts_with("[[")) return std::nullopt;
    try {
        // A header line is a complete TOML document, so parsing it alone gives a table with that
        // one name: [[opener."my app"]] yields my app, without the quotes.
        const toml::table header = toml::parse(line);
        const toml::table* openers = header["opener"].as_table();
        if (!openers || openers->size() != 1) return std::nullopt;
        return std::string(openers->begin()->first.str());
    } catch (const toml::parse_error&) {
        return std::nullopt;
    }
}

// The [opener…] and [open…] tables of the text, other lines left blank so line numbers hold,
// and the extensions of each "# exts:" line by the table it stands under (name, entry number).
struct OpenerPart {
    std::string toml;
    // Keyed by opener name and the entry's number among the [[opener.NAME]] headers, counted from
    // 0.
    std::map<std::pair<std::string, size_t>, std::vector<std::string>> noted_exts;
};

OpenerPart opener_part_of(std::string_view text) {
    OpenerPart part;
    std::optional<std::pair<std::string, size_t>> array_entry;
    std::map<std::string, size_t> entries_seen;
    part.toml = toml_tables_part(
        text, is_opener_part,
        [&](std::string_view line, std::optional<std::string_view> header, bool inside) {
            if (header) {
                // Each header closes the entry before it, so a note under another table is not
                // credited to the last opener.
                array_entry.reset();
                if (std::optional<std::string> name =
                        inside ? opener_array_name(line) : std::nullopt) {
                    // The first [[opener.edit]] gets 0 and the second 1, which matches their
                    // places in the parsed array.
                    array_entry = std::pair{*name, entries_seen[*name]++};
                }
            }
            const std::string_view note = trim_white_space(line);
            if (array_entry && note.starts_with(kExtsNote)) {
                add_noted_extensions(note.substr(kExtsNote.size()), part.noted_exts[*array_entry]);
            }
        });
    return part;
}

// The texts of a string or an array of strings.
std::vector<std::string> string_values(const toml::node_view<const toml::node> node) {
    std::vector<std::string> out;
    if (const auto one = node.value<std::string>()) out.push_back(*one);
    if (const toml::array* many = node.as_array()) {
        for (const toml::node& item : *many) {
            if (const auto text = item.value<std::string>()) out.push_back(*text);
        }
    }
    return out;
}

// One foreign name is enough: ["linux", "macos"] leaves the entry out. Without `for`, or with only
// patterns such as "*.png", the entry stays.
bool serves_this_system(const toml::table& entry) {
    for (const std::string& target : string_values(entry["for"])) {
        if (target == "windows" || target == "macos" || target == "darwin") return false;
    }
    return true;
}

// The pointers refer into the parsed document, which must outlive them. Array items that are not
// tables are passed over.
std::vector<const toml::table*> entry_tables(const toml::node& node) {
    std::vector<const toml::table*> out;
    if (const toml::table* one = node.as_table()) out.push_back(one);
    if (const toml::array* many = node.as_array()) {
        for (const toml::node& item : *many) {
            if (const toml::table* entry = item.as_table()) out.push_back(entry);
        }
    }
    return out;
}

void add_open_rule_extensions(const toml::table& doc, std::vector<OpenerRule>& rules) {
    for (const std::string_view list : {"prepend_rules", "rules", "append_rules"}) {
        const toml::array* open_rules = doc["open"][list].as_array();
        if (!open_rules) continue;
        for (const toml::node& node : *open_rules) {
            const toml::table* open_rule = node.as_table();
            if (!open_rule) continue;
            std::vector<std::string> exts;
            for (const std::string& name : string_values((*open_rule)["name"]))
                add_rule_name_extensions(name, exts);
            for (const std::string& used : string_values((*open_rule)["use"])) {
                for (OpenerRule& rule : rules) {
                    // Several rules may share a name, and each of them gets the extensions; a name
                    // in `use` that no rule has is ignored.
                    if (rule.name != used) continue;
                    for (const std::string& ext : exts) add_ext(ext, rule.exts);
                }
            }
        }
    }
}

bool is_bare_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string toml_basic_string(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Without the cast a UTF-8 byte could be negative and pass the test for control
        // characters; as it is, bytes from 0x80 up are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace

Result<std::vector<OpenerRule>> read_yazi_openers(std::string_view text) {
    const OpenerPart part = opener_part_of(text);
    toml::table doc;
    try {
        doc = toml::parse(part.toml);
    } catch (const toml::parse_error& error) {
        return Error{"line " + std::to_string(error.source().begin.line) + ": " +
                     std::string(error.description())};
    }
    // The table keeps its keys sorted: the rules go back to the order of the file.
    std::vector<std::pair<toml::source_position, OpenerRule>> placed;
    if (const toml::table* openers = doc["opener"].as_table()) {
        for (const auto& [key, node] : *openers) {
            const std::vector<const toml::table*> entries = entry_tables(node);
            // i counts the entries skipped below too, since the note numbers count every header;
            // numbering only the kept ones would attach a note to the wrong rule.
            for (size_t i = 0; i < entries.size(); ++i) {
                const toml::table& entry = *entries[i];
                const std::optional<std::string> run = entry["run"].value<std::string>();
                if (!run || !serves_this_system(entry)) continue;
                OpenerRule rule{std::string(key.str()), *run, {}};
                for (const std::string& target : string_values(entry["for"]))
                    add_star_extensions(target, rule.exts);
                if (const auto noted = part.noted_exts.find({rule.name, i});
                    noted != part.noted_exts.end()) {
                    for (const std::string& ext : noted->second) add_ext(ext, rule.exts);
                }
                placed.emplace_back(entry.source().begin, std::move(rule));
            }
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OpenerRule> rules;
    for (auto& [position, rule] : placed) rules.push_back(std::move(rule));
    // Runs on the sorted list, after `for` and the notes, so the extensions of the open rules are
    // added behind theirs.
    add_open_rule_extensions(doc, rules);
    return rules;
}

std::string written_opener_tables(const std::vector<OpenerRule>& openers) {
    std::string text;
    for (const OpenerRule& opener : openers) {
        const std::string& name = opener.name;
        text += "\n[[opener." + (is_bare_key(name) ? name : toml_basic_string(name)) + "]]\n";
        text += "run = " + toml_basic_string(opener.run) + "\n";
        if (opener.exts.empty()) continue;
        text += kExtsNote;
        // The extension "*" is written as "*.*", which the reader turns back into "*".
        for (const std::string& ext : opener.exts) text += " *." + ext;
        text += '\n';
    }
    return text;
}

// The template and the path stay apart up to the binding, which gets the path as a list of one
// item.
ShellLine opener_shell_line(const OpenerRule& rule, const std::string& path) {
    return bind_shell_placeholders(rule.run, opener_placeholders(), {path});
}

}  // namespace tovimar
