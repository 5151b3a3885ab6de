/*
 * Finds desktop applications, picks those that open a file type and turns an Exec line into an
 * argument vector. Lists are drawn from one index shared by the process behind a mutex, while a
 * lookup by id, and so the search for a default, reads the desktop file afresh. Questions about
 * types first bring names to their canonical form and then compare them with the type and its
 * ancestors, in desktop entries and in the mimeapps lists. Expansion splits the Exec line before
 * it fills the field codes, so a file name with blanks remains one argument.
 */
#include "platform/xdg_apps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/file_uri.h"
#include "platform/folder_change_probe.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/split_text.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

constexpr size_t max_entry_bytes = 1u << 20;

// The carriage return is stripped at the end only, which lets files with CRLF line ends read like
// the others.
std::string trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Key-value pairs of one group of an ini-style XDG file, in file order.
std::vector<std::pair<std::string, std::string>> ini_group(std::string_view text,
                                                           std::string_view group) {
    // Repeated keys stay separate pairs and the caller decides: parse_desktop_file lets the last
    // one win, while the association code goes through all of them.
    std::vector<std::pair<std::string, std::string>> pairs;
    bool inside = false;
    size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        const auto end = newline == std::string_view::npos ? text.size() : newline;
        const std::string line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // The length test makes the match exact: "Default Applications" has 20 characters, so
            // only a line of 22 can be its header.
            inside = line.size() == group.size() + 2 && line.back() == ']' &&
                     std::string_view(line).substr(1, group.size()) == group;
            continue;
        }
        const auto equals = line.find('=');
        // Lines ahead of the first header are skipped too. The split is at the first equals sign,
        // so a value may contain more of them.
        if (!inside || equals == std::string::npos) continue;
        pairs.emplace_back(trim(std::string_view(line).substr(0, equals)),
                           trim(std::string_view(line).substr(equals + 1)));
    }
    return pairs;
}

// The string escapes of desktop-entry values: \s \n \t \r \\.
std::string unescape_value(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[++i]) {
            case 's':
                out.push_back(' ');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case '\\':
                out.push_back('\\');
                break;
            default:
                // An unknown escape keeps its backslash, which split_exec needs: `\"` in an Exec
                // value has to arrive there unchanged.
                out.push_back('\\');
                out.push_back(value[i]);
        }
    }
    return out;
}

// The usual closing semicolon adds no item, and neither does a piece of blanks only.
std::vector<std::string> split_list(std::string_view value) {
    std::vector<std::string> items;
    for (const std::string_view piece : split_nonempty(value, ';')) {
        std::string item = trim(piece);
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

// A name with a slash is tested as a path, a relative one against the current folder; a bare name
// is looked up on PATH.
bool program_installed(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    return find_on_path(program).has_value();
}

// The order is the precedence: the user's folder comes first, and readers of this list let the
// first folder that holds an id decide.
std::vector<std::string> application_dirs() {
    std::vector<std::string> dirs;
    if (auto home = xdg_data_home()) dirs.push_back(PathRules::join(*home, "applications"));
    for (const auto& dir : xdg_data_dirs()) dirs.push_back(PathRules::join(dir, "applications"));
    return dirs;
}

// Arguments of an Exec line: blanks separate, double quotes group, and inside quotes a
// backslash keeps the next of " ` $ \ literally.
Result<std::vector<std::string>> split_exec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    // Kept apart from whether `current` is empty, so that a pair of quotes with nothing between
    // them still yields an empty argument.
    bool in_word = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '"') {
            in_word = true;
            bool closed = false;
            // Quoted text is added to the word already begun: `a"b c"d` gives the single argument
            // `ab cd`.
            for (++i; i < exec.size(); ++i) {
                // Taking the next character along with the backslash keeps `\"` from ending the
                // quoted part.
                if (exec[i] == '\\' && i + 1 < exec.size()) {
                    current.push_back(exec[++i]);
                } else if (exec[i] == '"') {
                    closed = true;
                    break;
                } else {
                    current.push_back(exec[i]);
                }
            }
            if (!closed) return Error{"unterminated quote in Exec line"};
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word) args.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next word
            // is gathered.
            current.clear();
            in_word = false;
        } else {
            current.push_back(c);
            in_word = true;
        }
    }
    if (in_word) args.push_back(std::move(current));
    if (args.empty()) return Error{"empty Exec line"};
    return args;
}

// The entry in the file, when it is usable: not hidden and its TryExec installed.
std::optional<DesktopEntry> usable_entry_at(const std::string& path, const std::string& id) {
    auto text = read_whole_file(path, max_entry_bytes);
    if (!text) return std::nullopt;
    auto entry = parse_desktop_entry(*text);
    if (!entry || !desktop_entry_installed(*entry)) return std::nullopt;
    // The parser sees only text and leaves both fields unset; the id is what association lists
    // refer to, and the path is what the %k code expands to.
    entry->id = id;
    entry->file_path = path;
    return entry;
}

// Every entry by id; the first applications folder holding an id wins, usable or not.
std::vector<DesktopEntry> read_usable_entries(const std::vector<std::string>& dirs) {
    std::set<std::string> seen;
    std::vector<DesktopEntry> entries;
    for (const auto& dir : dirs) {
        std::error_code error;
        std::vector<std::string> names;
        // With the error code, a folder that cannot be opened gives an empty loop in place of an
        // exception.
        for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
            const std::string name = item.path().filename().string();
            if (name.size() > 8 && name.ends_with(".desktop")) names.push_back(name);
        }
        // Directory order is unspecified; sorting fixes the order that the later stable sorts by
        // display name keep for equal names.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            // The id is claimed before the file is read, so a user's copy with Hidden=true also
            // takes the system's copy out of the list.
            if (!seen.insert(name).second) continue;
            if (auto entry = usable_entry_at(PathRules::join(dir, name), name)) {
                entries.push_back(std::move(*entry));
            }
        }
    }
    return entries;
}

// What the entries were read from: the folders with their modification times (adding, removing
// or replacing a desktop file changes its folder's) and PATH, which decides TryExec. A file
// edited in place leaves its folder's time alone: the index's folder watches see that.
std::string application_dirs_signature(const std::vector<std::string>& dirs) {
    std::string signature = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const auto& dir : dirs) {
        struct stat st {};
        signature += '\n' + dir;
        // A folder that is absent adds its name without a time, so creating it later changes the
        // signature.
        if (::stat(dir.c_str(), &st) == 0) {
            signature +=
                ' ' + std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
        }
    }
    return signature;
}

// The application index: read once, then again only when a folder, a desktop file in it or PATH
// changed, so the open-with list of a menu is ready at once.
std::vector<DesktopEntry> usable_entries() {
    struct Index {
        std::mutex mutex;
        std::string signature;
        std::optional<FolderChangeProbe> edits;  // set up before the folders are read
        std::vector<DesktopEntry> entries;
    };
    static Index* index = new Index;  // a warming worker may outlive main
    const std::vector<std::string> dirs = application_dirs();
    // Taken before the folders are read: a file added during the reading gives the next call a
    // different signature and so a new reading, where a signature taken afterwards would hide the
    // change.
    const std::string signature = application_dirs_signature(dirs);
    std::lock_guard lock(index->mutex);
    const bool folders_changed = signature != index->signature;
    if (folders_changed) index->edits.emplace(dirs);
    // Read even when the folders changed: what it saw until now is in the reading below.
    if (index->edits->changed() || folders_changed) {
        index->signature = signature;
        index->entries = read_usable_entries(dirs);
    }
    // The caller gets a copy made under the lock and may filter or sort it without touching the
    // index.
    return index->entries;
}

// The name shared-mime-info gives a type that it also knows under other names (its aliases file:
// image/x-icon is image/vnd.microsoft.icon); a type it does not know stays as it is.
std::string canonical_mime_type(const QMimeDatabase& database, const std::string& type) {
    const QMimeType known = database.mimeTypeForName(QString::fromStdString(type));
    return known.isValid() ? known.name().toStdString() : type;
}

// The type under its canonical name, then every type it is a sub-class of (its subclasses file
// and the implicit text/plain and application/octet-stream parents), as `gio mime` follows them.
std::vector<std::string> mime_and_ancestors(const std::string& mime_type) {
    const QMimeDatabase database;
    const std::string canonical = canonical_mime_type(database, mime_type);
    // The type itself stands first, and default_application_for tries the types in this order.
    std::vector<std::string> types = {canonical};
    for (const auto& ancestor :
         database.mimeTypeForName(QString::fromStdString(canonical)).allAncestors()) {
        types.push_back(ancestor.toStdString());
    }
    return types;
}

// Declared types (desktop entries, mimeapps.list keys) by their canonical names, so an entry
// that declares an alias serves the type it names.
class CanonicalMimeTypes {
public:
    // Each declared name is looked up in the database once. The returned reference stays valid as
    // the map grows, because map nodes do not move. Nothing here locks, so an object belongs to
    // one thread at a time.
    const std::string& of(const std::string& declared) {
        auto known = canonical_.find(declared);
        if (known == canonical_.end()) {
            known = canonical_.emplace(declared, canonical_mime_type(database_, declared)).first;
        }
        return known->second;
    }

private:
    QMimeDatabase database_;
    std::map<std::string, std::string> canonical_;
};

// Lists that cannot be read are left out, and the rest keep the precedence order of the chain.
std::vector<std::string> mimeapps_texts() {
    std::vector<std::string> lists;
    for (const auto& file : mimeapps_list_chain()) {
        if (auto text = read_whole_file(file, max_entry_bytes)) lists.push_back(std::move(*text));
    }
    return lists;
}

}  // namespace

// Narrows parse_desktop_file to applications: a link entry parses there but gives nothing here.
std::optional<DesktopEntry> parse_desktop_entry(std::string_view text) {
    std::optional<DesktopEntry> entry = parse_desktop_file(text);
    if (!entry || entry->type != "Application") return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> parse_desktop_file(std::string_view text) {
    DesktopEntry entry;
    // Keys must match exactly, so a translated "Name[de]" is ignored, and a repeated key
    // overwrites the earlier value. Switches are on only for the literal "true".
    for (const auto& [key, value] : ini_group(text, "Desktop Entry")) {
        if (key == "Type") entry.type = value;
        if (key == "Name") entry.name = unescape_value(value);
        if (key == "Exec") entry.exec = unescape_value(value);
        if (key == "Icon") entry.icon = unescape_value(value);
        if (key == "TryExec") entry.try_exec = unescape_value(value);
        if (key == "Path") entry.working_dir = unescape_value(value);
        if (key == "Terminal") entry.terminal = value == "true";
        if (key == "Hidden") entry.hidden = value == "true";
        if (key == "NoDisplay") entry.no_display = value == "true";
        if (key == "MimeType") entry.mime_types = split_list(value);
        if (key == "URL") entry.url = unescape_value(value);
    }
    // An entry needs something to act on: a command for an application, an address for a link.
    // Other types are refused.
    const bool application = entry.type == "Application" && !entry.exec.empty();
    const bool link = entry.type == "Link" && !entry.url.empty();
    if (!application && !link) return std::nullopt;
    return entry;
}

bool desktop_entry_installed(const DesktopEntry& entry) {
    return !entry.hidden && (entry.try_exec.empty() || program_installed(entry.try_exec));
}

std::optional<DesktopEntry> find_desktop_entry(const std::string& id) {
    // The id is joined to each folder below, so one with a slash is refused and the lookup stays
    // with names directly in those folders.
    if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
    for (const auto& dir : application_dirs()) {
        const std::string path = PathRules::join(dir, id);
        if (!path_exists_no_follow(path)) continue;
        // The first file with the id hides any later one, even when it is not usable.
        return usable_entry_at(path, id);
    }
    return std::nullopt;
}

std::vector<std::string> mimeapps_list_chain() {
    std::vector<std::string> desktops;
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    // A null pointer cannot become a string_view; with the variable unset there are no desktop
    // names and only the plain lists remain.
    const std::string_view names = current ? current : "";
    for (const std::string_view piece : split_nonempty(names, ':')) {
        std::string name(piece);
        for (auto& c : name) {
            // Only ASCII letters are lowered, whatever the locale, because the result becomes part
            // of a file name.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        desktops.push_back(std::move(name));
    }
    // Configuration folders come before application folders, and the user's before the system's
    // within both groups; callers depend on this precedence.
    std::vector<std::string> folders;
    if (auto home = xdg_config_home()) folders.push_back(*home);
    for (const auto& dir : xdg_config_dirs()) folders.push_back(dir);
    if (auto home = xdg_data_home()) folders.push_back(PathRules::join(*home, "applications"));
    for (const auto& dir : xdg_data_dirs()) folders.push_back(PathRules::join(dir, "applications"));
    std::vector<std::string> chain;
    for (const auto& folder : folders) {
        // With XDG_CURRENT_DESKTOP set to "ubuntu:GNOME", each folder gives ubuntu-mimeapps.list,
        // gnome-mimeapps.list and then mimeapps.list.
        for (const auto& desktop : desktops) {
            chain.push_back(PathRules::join(folder, desktop + "-mimeapps.list"));
        }
        chain.push_back(PathRules::join(folder, "mimeapps.list"));
    }
    return chain;
}

std::string mime_type_of_file(const std::string& path) {
    const QMimeDatabase database;
    return database.mimeTypeForFile(QFile::decodeName(path.c_str())).name().toStdString();
}

std::optional<DesktopEntry> default_application_for(const std::string& mime_type) {
    const std::vector<std::string> types = mime_and_ancestors(mime_type);
    const std::vector<std::string> lists = mimeapps_texts();
    CanonicalMimeTypes canonical;
    // Types form the outer loop, so a nearer type beats a better placed list: a default for
    // text/x-python in the last list wins over one for text/plain in the first.
    for (const auto& type : types) {
        for (const auto& text : lists) {
            for (const auto& [key, value] : ini_group(text, "Default Applications")) {
                if (canonical.of(key) != type) continue;
                for (const auto& id : split_list(value)) {
                    // An id that has no file or is not usable is passed over, and the next id,
                    // list or ancestor type gets its turn.
                    if (auto entry = find_desktop_entry(id)) return entry;
                }
            }
        }
    }
    return std::nullopt;
}

std::vector<OpenWithHandler> list_open_with_handlers(const std::string& path) {
    const std::optional<std::string> extension =
        PathRules::extension(PathRules::last_component(path));
    // A name without an extension gets an empty list before its type is looked up at all.
    if (!extension || extension->empty()) return {};
    return list_type_handlers(mime_type_of_file(path));
}

std::vector<OpenWithHandler> list_type_handlers(const std::string& mime_type) {
    const std::vector<std::string> types = mime_and_ancestors(mime_type);
    CanonicalMimeTypes canonical;
    // True when at least one listed name is, in canonical form, the wanted type or an ancestor of
    // it; an editor that declares text/plain is thus offered for source files.
    const auto declares = [&](const std::vector<std::string>& listed) {
        return std::any_of(listed.begin(), listed.end(), [&](const std::string& type) {
            return std::find(types.begin(), types.end(), canonical.of(type)) != types.end();
        });
    };
    // Both sets gather ids over all the lists, without regard to which list came first.
    std::set<std::string> added;
    std::set<std::string> removed;
    for (const auto& text : mimeapps_texts()) {
        for (const auto& [group, into] : {std::pair{"Added Associations", &added},
                                          std::pair{"Removed Associations", &removed}}) {
            for (const auto& [key, value] : ini_group(text, group)) {
                if (!declares({key})) continue;
                for (const auto& id : split_list(value)) into->insert(id);
            }
        }
    }
    std::vector<OpenWithHandler> handlers;
    for (const DesktopEntry& entry : usable_entries()) {
        // Tested before the additions, so an id found in both sets is left out.
        if (removed.count(entry.id)) continue;
        if (added.count(entry.id) || declares(entry.mime_types)) {
            handlers.push_back({entry.name, entry.id, entry.icon, false});
        }
    }
    std::stable_sort(handlers.begin(), handlers.end(),
                     [](const OpenWithHandler& a, const OpenWithHandler& b) { return a.name < b.name; });
    // The default is taken out of the sorted list and put in front, so it appears once. It is
    // added even when the associations removed it or it declares none of the types.
    if (const auto chosen = default_application_for(mime_type)) {
        std::erase_if(handlers, [&](const OpenWithHandler& h) { return h.id == chosen->id; });
        handlers.insert(handlers.begin(), {chosen->name, chosen->id, chosen->icon, true});
    }
    return handlers;
}

// Only the filling of the index is wanted here, so that a later list finds it ready; the returned
// copy is dropped.
void warm_application_index() { (void)usable_entries(); }

std::vector<DesktopEntry> list_application_entries() {
    std::vector<DesktopEntry> entries = usable_entries();
    // Entries marked NoDisplay are dropped only from this list; as handlers for a type they are
    // still offered.
    std::erase_if(entries, [](const DesktopEntry& entry) { return entry.no_display; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DesktopEntry& a, const DesktopEntry& b) { return a.name < b.name; });
    return entries;
}

Result<std::vector<std::string>> expand_exec(const DesktopEntry& entry,
                                             const std::vector<std::string>& files) {
    // Splitting comes first: blanks or quotes in a file name filled in later cannot break the
    // arguments apart.
    auto split = split_exec(entry.exec);
    if (!split) return split.error();
    std::vector<std::string> uris;
    for (const auto& file : files) {
        // A URL (a link's, or one handed to its scheme's handler) travels as it is.
        uris.push_back(url_scheme(file) ? file : encoded_file_uri(file));
    }
    // An empty `files` is allowed, as when a program is started on its own; the single-file codes
    // then expand to nothing.
    const std::string first_file = files.empty() ? "" : files.front();
    const std::string first_uri = uris.empty() ? "" : uris.front();

    std::vector<std::string> argv;
    for (const auto& arg : *split) {
        // A list code standing alone becomes one argument per file.
        if (arg == "%F" || arg == "%U") {
            const auto& items = arg == "%F" ? files : uris;
            argv.insert(argv.end(), items.begin(), items.end());
            continue;
        }
        if (arg == "%i") {
            if (!entry.icon.empty()) {
                // The icon code becomes two arguments, or none when the entry names no icon.
                argv.push_back("--icon");
                argv.push_back(entry.icon);
            }
            continue;
        }
        std::string out;
        for (size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                out.push_back(arg[i]);
                continue;
            }
            switch (arg[++i]) {
                case '%':
                    out.push_back('%');
                    break;
                case 'f':
                // Inside a longer argument a list code cannot multiply, so it stands for the first
                // file only.
                case 'F':
                    out += first_file;
                    break;
                case 'u':
                case 'U':
                    out += first_uri;
                    break;
                case 'c':
                    out += entry.name;
                    break;
                case 'k':
                    out += entry.file_path;
                    break;
                default:
                    break;  // deprecated and unknown codes are dropped
            }
        }
        // A lone code that gave nothing (no file, a deprecated code) leaves no argument.
        const bool lone_code = arg.size() == 2 && arg[0] == '%' && arg[1] != '%';
        if (!(lone_code && out.empty())) argv.push_back(std::move(out));
    }
    // Reached when every argument vanished, for example an Exec of just "%f" with no file.
    if (argv.empty()) return Error{"empty Exec line"};
    return argv;
}

std::optional<std::string> find_terminal_emulator() {
    if (auto found = find_on_path("x-terminal-emulator")) return found;
    // TERMINAL is asked only when the system-wide alternative is missing. A value with a slash is
    // returned as it stands and a bare name as its place on PATH; one that is not installed falls
    // through to xterm.
    if (const char* terminal = std::getenv("TERMINAL"); terminal && *terminal) {
        if (program_installed(terminal)) {
            return std::string(terminal).find('/') != std::string::npos
                       ? std::optional<std::string>(terminal)
                       : find_on_path(terminal);
        }
    }
    return find_on_path("xterm");
}

}  // namespace tovimar
