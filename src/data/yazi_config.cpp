#include "data/yazi_config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

std::string theme_toml_path() { return PathRules::join(yazi_config_dir(), "theme.toml"); }

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string system_error_text(const Error& error) {
    return error.code != 0 ? std::strerror(error.code) : error.message;
}

template <typename Each>
void for_each_line(std::string_view text, Each each) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Comment removed, trimmed.
std::string_view clean_line(std::string_view line) {
    return trim_white_space(strip_toml_comment(line));
}

bool is_section_header(std::string_view line) {
    return line.starts_with('[') && line.ends_with(']');
}

std::string strip_outer(std::string_view value, std::string_view quotes) {
    value = trim_white_space(value);
    while (!value.empty() && quotes.find(value.front()) != std::string_view::npos) {
        value.remove_prefix(1);
    }
    while (!value.empty() && quotes.find(value.back()) != std::string_view::npos) {
        value.remove_suffix(1);
    }
    return std::string(value);
}

// The inside of a double-quoted text with exactly \\ and \" undone; other backslashes stay.
std::string unescape_quoted(std::string_view inside) {
    std::string out;
    for (size_t i = 0; i < inside.size(); ++i) {
        if (inside[i] == '\\' && i + 1 < inside.size() &&
            (inside[i + 1] == '\\' || inside[i + 1] == '"')) {
            ++i;
        }
        out += inside[i];
    }
    return out;
}

// The double-quoted form the reader undoes.
std::string quote_escaped(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void read_mgr_value(std::string_view key, std::string_view value, YaziConfig& config) {
    const auto set_flag = [&](bool& field) {
        if (auto flag = parse_toml_bool(value)) field = *flag;
    };
    const auto set_quoted = [&](std::string& field) {
        if (auto quoted = quoted_toml_value(value)) field = *quoted;
    };
    if (key == "show_hidden") {
        set_flag(config.show_hidden);
    } else if (key == "sort_reverse") {
        set_flag(config.sort_reverse);
    } else if (key == "sort_dir_first") {
        set_flag(config.sort_dir_first);
    } else if (key == "sort_by") {
        set_quoted(config.sort_by);
    } else if (key == "linemode") {
        set_quoted(config.linemode);
    } else if (key == "title_format") {
        set_quoted(config.title_format);
    } else if (key == "sort_sensitive") {
        if (auto quoted = quoted_toml_value(value)) {
            config.sort_sensitive = *quoted;
        } else if (auto flag = parse_toml_bool(value)) {
            config.sort_sensitive = *flag ? "true" : "false";
        }
    } else if (key == "ratio") {
        config.ratio = trim_white_space(value);
    } else if (key == "scrolloff") {
        config.scrolloff = trim_white_space(value);
    } else if (key == "mouse_events") {
        config.mouse_events = strip_outer(value, "\"");
    }
}

void read_preview_value(std::string_view key, std::string_view value, YaziConfig& config) {
    if (key == "wrap") {
        if (auto quoted = quoted_toml_value(value)) config.wrap = *quoted;
    } else if (key == "max_width") {
        config.max_width = trim_white_space(value);
    } else if (key == "max_height") {
        config.max_height = trim_white_space(value);
    } else if (key == "tab_size") {
        config.tab_size = trim_white_space(value);
    } else if (key == "image_filter") {
        config.image_filter =
            quoted_toml_value(value).value_or(std::string(trim_white_space(value)));
    }
}

// The [mgr] and [preview] settings.
void read_settings(std::string_view text, YaziConfig& config) {
    std::string section;
    for_each_line(text, [&](std::string_view raw) {
        const std::string_view line = clean_line(raw);
        if (line.empty()) return;
        if (is_section_header(line)) {
            section = line;
            return;
        }
        const auto pair = split_toml_key_value(line);
        if (!pair) return;
        const auto [key, value] = *pair;
        if (section == "[mgr]") {
            read_mgr_value(key, value, config);
        } else if (section == "[preview]") {
            read_preview_value(key, value, config);
        }
    });
}

void read_theme_flavors(std::string_view text, YaziConfig& config) {
    std::string section;
    for_each_line(text, [&](std::string_view raw) {
        const std::string_view line = clean_line(raw);
        if (is_section_header(line)) {
            section = line;
            return;
        }
        if (section != "[flavor]") return;
        const auto pair = split_toml_key_value(line);
        if (!pair) return;
        const auto quoted = quoted_toml_value(pair->second);
        if (!quoted) return;
        if (pair->first == "dark") config.flavor_dark = *quoted;
        if (pair->first == "light") config.flavor_light = *quoted;
    });
}

// Reads `path` when it exists: its text, or none with the failure added to `errors`.
std::optional<std::string> read_config_file(const std::string& path, YaziConfig& config) {
    if (!file_exists(path)) return std::nullopt;
    Result<std::string> text = read_whole_file(path);
    if (!text) {
        config.errors.push_back("cannot read " + path + ": " + system_error_text(text.error()));
        return std::nullopt;
    }
    return std::move(text).value();
}

std::string bool_text(bool value) { return value ? "true" : "false"; }

struct KeyHintDraft {
    std::string key;
    std::string run;
    std::string desc;

    void append_to(std::vector<KeyHint>& hints) const {
        if (!key.empty() && !run.empty()) hints.push_back({key, run, desc});
    }
};

// Where a keymap.toml line stands: only the key lists of the file manager hold its key rows.
struct KeyMapPlace {
    bool in_manager = false;    // under [mgr] or [manager]
    bool in_key_list = false;   // inside one of its key lists
    bool in_row_table = false;  // under [[mgr.keymap]] and the like: one row per header
    bool takes_rows() const { return in_key_list || in_row_table; }
};

bool is_key_list_name(std::string_view name) {
    return name == "keymap" || name == "prepend_keymap" || name == "append_keymap";
}

KeyMapPlace key_map_place_of_header(std::string_view header) {
    KeyMapPlace place;
    const bool row_table = header.starts_with("[[");
    const std::string name_text = strip_outer(header, "[]");
    const std::string_view name = trim_white_space(name_text);
    const size_t dot = name.find('.');
    const std::string_view table = name.substr(0, dot);
    if (table != "mgr" && table != "manager") return place;
    if (!row_table && dot == std::string_view::npos) {
        place.in_manager = true;
    } else if (row_table && dot != std::string_view::npos) {
        place.in_row_table = is_key_list_name(name.substr(dot + 1));
    }
    return place;
}

// A key text: a quoted one with its escapes undone ("\"" is the key "), a literal one as it
// stands, anything else (a list of keys) with its outer quotes off.
std::string key_text(std::string_view value) {
    value = trim_white_space(value);
    if (value.starts_with('"')) {
        if (std::optional<std::string> quoted = quoted_toml_value(value)) return *quoted;
    }
    if (value.size() >= 2 && value.starts_with('\'') && value.ends_with('\'')) {
        return std::string(value.substr(1, value.size() - 2));
    }
    return toml_string_value(value);
}

// `[ "cd ~", "x" ]` gives cd ~: brackets off, cut at the first comma, quotes off.
std::string first_command_value(std::string_view value) {
    value = trim_white_space(value);
    if (value.starts_with('[')) value.remove_prefix(1);
    if (value.ends_with(']')) value.remove_suffix(1);
    return toml_string_value(value.substr(0, value.find(',')));
}

void read_key_hint_field(std::string_view field, KeyHintDraft& draft) {
    const auto eq = field.find('=');
    const std::string_view value = eq == std::string_view::npos ? "" : field.substr(eq + 1);
    if (field.starts_with("on ") || field.starts_with("on=")) {
        draft.key = key_text(value);
    } else if (field.starts_with("run ") || field.starts_with("run=")) {
        draft.run = first_command_value(value);
    } else if (field.starts_with("desc ") || field.starts_with("desc=")) {
        draft.desc = first_command_value(value);
    }
}

// The fields of a `{ on = …, run = …, desc = … }` line when its closing brace is on it too.
std::optional<std::vector<std::string_view>> one_line_entry_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    int depth = 0;
    char quote = 0;
    size_t start = 1;
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (quote == '"' && c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == '}')) {
            fields.push_back(trim_white_space(line.substr(start, i - start)));
            if (c == '}') return fields;
            start = i + 1;
        }
    }
    return std::nullopt;
}

// The key rows of a keymap.toml that is not TOML, read line by line as far as they go.
std::vector<KeyHint> read_loose_key_rows(std::string_view text) {
    std::vector<KeyHint> hints;
    KeyMapPlace place;
    KeyHintDraft draft;
    const auto finish_row = [&] {
        if (place.takes_rows()) draft.append_to(hints);
        draft = {};
    };
    for_each_line(text, [&](std::string_view raw) {
        const std::string_view line = trim_white_space(strip_toml_comment(raw));
        if (line.empty()) return;
        if (!place.in_key_list && is_section_header(line)) {
            finish_row();
            place = key_map_place_of_header(line);
        } else if (line.starts_with('{')) {
            draft = {};
            if (const auto fields = one_line_entry_fields(line)) {
                for (const std::string_view field : *fields) read_key_hint_field(field, draft);
                finish_row();
            }
        } else if (line.starts_with('}')) {
            finish_row();
        } else if (place.in_key_list && line.starts_with(']')) {
            place.in_key_list = false;
        } else if (const auto pair = split_toml_key_value(line);
                   pair && place.in_manager && !place.in_key_list && pair->second.starts_with('[')) {
            place.in_key_list = is_key_list_name(pair->first) && !pair->second.ends_with(']');
        } else {
            read_key_hint_field(line, draft);
        }
    });
    finish_row();
    return hints;
}

}  // namespace

std::string yazi_toml_path() { return PathRules::join(yazi_config_dir(), "yazi.toml"); }
std::string yazi_keymap_path() { return PathRules::join(yazi_config_dir(), "keymap.toml"); }

const std::vector<KeyHint>& builtin_key_hints() {
    static const std::vector<KeyHint> rows = {
        {"h", "leave", "parent"},
        {"l", "enter", "enter/open"},
        {"j", "arrow next", "next item"},
        {"k", "arrow prev", "prev item"},
        {"y", "yank", "copy"},
        {"x", "yank --cut", "cut"},
        {"p", "paste", "paste"},
        {"d", "remove", "delete"},
        {"r", "rename", "rename"},
        {"o", "open", "open"},
        {"u / Alt+Left / Backspace", "back", "back"},
        {"i / Alt+Right", "forward", "forward"},
        {"/", "find", "filter"},
        {"Ctrl+G", "find", "filter"},
        {"f", "search", "search"},
        {"g", "cd", "go to"},
        {".", "hidden", "toggle hidden"},
        {"s", "sort", "cycle sort"},
        {"v", "visual", "visual mode"},
        {"Space", "toggle_selection", "toggle select"},
        {"Ctrl+A", "select_all", "select all"},
        {"Ctrl+P", "palette", "command palette"},
        {"F2", "rename", "rename"},
        {"Ctrl+C", "yank", "copy"},
        {"Ctrl+X", "yank --cut", "cut"},
        {"Ctrl+V", "paste", "paste"},
        {"Delete", "remove", "delete"},
        {"Ctrl+Z", "undo", "undo"},
        {"Ctrl+Y", "redo", "redo"},
        {"Ctrl+F", "find", "filter/search"},
        {"Ctrl+Shift+O", "spotter", "quick jump"},
        {";", "shell", "run command"},
        {":", "shell --block", "run command (capture output)"},
    };
    return rows;
}

YaziConfig load_yazi_config() {
    YaziConfig config;
    std::vector<std::string> sources = {config.source};
    const std::string yazi_toml = yazi_toml_path();
    if (const auto text = read_config_file(yazi_toml, config)) {
        read_settings(*text, config);
        if (Result<std::vector<OpenerRule>> openers = read_yazi_openers(*text)) {
            config.openers = std::move(openers).value();
        } else {
            config.errors.push_back("cannot read " + yazi_toml + ": " + openers.error().message);
        }
        sources.push_back("user " + yazi_toml);
    }
    const std::string theme_toml = theme_toml_path();
    if (const auto text = read_config_file(theme_toml, config)) {
        read_theme_flavors(*text, config);
        sources.push_back("theme " + theme_toml);
    }
    config.source.clear();
    for (const std::string& source : sources) {
        if (!config.source.empty()) config.source += " + ";
        config.source += source;
    }
    return config;
}

Result<std::string> write_yazi_overrides(const YaziConfig& config) {
    if (Status made = create_dirs(yazi_config_dir()); !made) {
        return Error{tr_named("mkdir: {e}", {{"e", system_error_text(made.error())}}),
                     made.error().code};
    }
    std::string text;
    const auto line = [&](std::string_view content) {
        text += content;
        text += '\n';
    };
    const auto entry = [&](std::string_view key, std::string_view value) {
        text += key;
        text += " = ";
        text += value;
        text += '\n';
    };
    line("# Written by Tovimar (session overrides)");
    line("[mgr]");
    entry("show_hidden", bool_text(config.show_hidden));
    entry("sort_by", quote_escaped(config.sort_by));
    entry("sort_reverse", bool_text(config.sort_reverse));
    entry("sort_dir_first", bool_text(config.sort_dir_first));
    const bool sensitive_flag = config.sort_sensitive == "true" || config.sort_sensitive == "false";
    entry("sort_sensitive",
          sensitive_flag ? config.sort_sensitive : quote_escaped(config.sort_sensitive));
    entry("linemode", quote_escaped(config.linemode));
    entry("ratio", config.ratio);
    entry("scrolloff", config.scrolloff);
    if (!trim_white_space(config.mouse_events).empty()) {
        entry("mouse_events", "\"" + strip_outer(config.mouse_events, "\"") + "\"");
    }
    if (!trim_white_space(config.title_format).empty()) {
        entry("title_format", quote_escaped(config.title_format));
    }
    line("");
    line("[preview]");
    entry("wrap", quote_escaped(config.wrap));
    entry("max_width", config.max_width);
    entry("max_height", config.max_height);
    entry("tab_size", config.tab_size);
    if (!config.image_filter.empty()) entry("image_filter", quote_escaped(config.image_filter));
    text += written_opener_tables(config.openers);
    const std::string path = yazi_toml_path();
    if (Status written = atomic_write(path, text); !written) {
        return Error{tr_named("write: {e}", {{"e", system_error_text(written.error())}}),
                     written.error().code};
    }
    return path;
}

std::vector<KeyHint> load_key_hints() {
    const Result<std::string> text = read_whole_file(yazi_keymap_path());
    if (!text) return builtin_key_hints();
    if (Result<std::vector<KeyHint>> rows = read_yazi_key_rows(*text)) {
        return with_user_key_rows(builtin_key_hints(), *rows);
    }
    return with_user_key_rows(builtin_key_hints(), read_loose_key_rows(*text));
}

SortMode parse_sort_key(std::string_view sort_by) {
    const std::string key = to_lower_ascii(trim_white_space(sort_by));
    if (key == "size") return SortMode::size;
    if (key == "mtime" || key == "modified" || key == "time") return SortMode::modified;
    if (key == "extension" || key == "ext" || key == "type" || key == "kind") {
        return SortMode::type;
    }
    if (key == "btime" || key == "created" || key == "birth") return SortMode::created;
    if (key == "natural") return SortMode::natural;
    if (key == "random") return SortMode::random;
    return SortMode::name;
}

bool sort_ascending_flag(std::string_view sort_by, bool sort_reverse) {
    switch (parse_sort_key(sort_by)) {
        case SortMode::size:
        case SortMode::modified:
        case SortMode::created:
            return sort_reverse;
        default:
            return !sort_reverse;
    }
}

std::string_view strip_toml_comment(std::string_view line) {
    bool inside = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside && c == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '\\' || line[i + 1] == '"')) {
            ++i;
        } else if (c == '"') {
            inside = !inside;
        } else if (c == '#' && !inside) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::optional<std::pair<std::string_view, std::string_view>> split_toml_key_value(
    std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::pair{trim_white_space(line.substr(0, eq)), trim_white_space(line.substr(eq + 1))};
}

std::optional<std::string> quoted_toml_value(std::string_view value) {
    value = trim_white_space(value);
    if (value.size() < 2 || !value.starts_with('"') || !value.ends_with('"')) return std::nullopt;
    return unescape_quoted(value.substr(1, value.size() - 2));
}

std::optional<bool> parse_toml_bool(std::string_view value) {
    value = trim_white_space(value);
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

std::string toml_string_value(std::string_view value) { return strip_outer(value, "\"'"); }

}  // namespace tovimar
