/*
 * Keeps a JSON record of where the program is installed and which menu, desktop and icon files
 * were written for it, and creates and removes those files. A change reads the record, builds the
 * new JSON and replaces the file. The "files" list pairs each path with the SHA-256 of the content
 * written, which is how removal tells an untouched file from one changed since. Registering
 * carries that list over, and unregistering leaves it for remove_registered_files.
 */
#include "platform/registration.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/app_icon.h"
#include "platform/fs.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "platform/xdg_base_dirs.h"

namespace tovimar {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kEntryName = "tovimar.desktop";
constexpr const char* kNotUtf8 = "path contains invalid UTF-8 characters";

std::optional<std::string> menu_folder() {
    const std::optional<std::string> data = xdg_data_home();
    if (!data) return std::nullopt;
    return PathRules::join(*data, "applications");
}

// A missing record gives an empty object, so a first run needs no special case; a record that
// exists but does not parse to an object is an error.
Result<Json> read_record_json() {
    const std::optional<std::string> path = registration_record_path();
    if (!path) return Error{"cannot locate the state folder (HOME is not set)"};
    if (!path_exists_no_follow(*path)) return Json::object();
    Result<std::string> text = read_whole_file(*path);
    if (!text) return text.error();
    // The `false` turns exceptions off, so a syntax error comes back as a discarded value instead.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return Error{"registration record unreadable (" + *path + ")"};
    }
    return json;
}

Status write_record_json(const Json& json) {
    const std::optional<std::string> path = registration_record_path();
    if (!path) return Error{"cannot locate the state folder (HOME is not set)"};
    std::string text;
    try {
        // dump throws on a string that is not valid UTF-8, which a path of raw bytes can be. This
        // happens before the file is touched.
        text = json.dump(2) + "\n";
    } catch (const Json::type_error&) {
        return Error{kNotUtf8};
    }
    if (Status made = create_dirs(*PathRules::parent(*path), 0700); !made) return made;
    return atomic_write(*path, text);
}

// A missing section, a missing key and a value of another type all give "", so callers cannot tell
// them apart.
std::string text_at(const Json& json, const char* section, const char* key) {
    const auto found = json.find(section);
    if (found == json.end() || !found->is_object()) return {};
    const auto value = found->find(key);
    return value != found->end() && value->is_string() ? value->get<std::string>() : std::string();
}

std::vector<RegisteredFile> files_of(const Json& json) {
    std::vector<RegisteredFile> files;
    const auto list = json.find("files");
    if (list == json.end() || !list->is_array()) return files;
    for (const Json& item : *list) {
        // Malformed items are skipped one by one, which leaves the rest of the list usable.
        if (!item.is_object()) continue;
        const auto path = item.find("path");
        const auto sha = item.find("sha256");
        if (path == item.end() || sha == item.end() || !path->is_string() || !sha->is_string()) {
            continue;
        }
        files.push_back({path->get<std::string>(), sha->get<std::string>()});
    }
    return files;
}

Json files_json(const std::vector<RegisteredFile>& files) {
    Json list = Json::array();
    for (const RegisteredFile& file : files) {
        list.push_back(Json{{"path", file.path}, {"sha256", file.sha256}});
    }
    return list;
}

// The string-value escapes of a desktop entry: backslash and the control characters.
std::string escape_string_value(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

void refresh_menu_database(const std::string& folder, const RegistrationLog& log) {
    // The tool is optional: without it nothing runs, and its failures are logged but not returned.
    // A run that SIGTERM ends at the time limit shows up as exit 143 (128 + 15).
    if (!find_on_path("update-desktop-database")) return;
    Result<ProcessOutput> ran = run_process({.argv = {"update-desktop-database", folder}},
                                            {.timeout = std::chrono::seconds(30)});
    if (!ran) {
        log("update-desktop-database failed: " + ran.error().message);
    } else if (ran->exit_code != 0) {
        log("update-desktop-database failed: exit " + std::to_string(ran->exit_code) + " " +
            ran->err);
    }
}

// Writes one file and notes it in `files` (an entry of the same path replaced).
Status write_listed(const std::string& path, std::string_view content, mode_t mode,
                    std::vector<RegisteredFile>& files) {
    if (Status made = create_dirs(*PathRules::parent(path)); !made) return made;
    if (Status written = atomic_write(path, content, mode); !written) return written;
    // The list is touched only after a successful write. Removing the old entry first keeps one
    // entry for this path, with the newest hash.
    std::erase_if(files, [&](const RegisteredFile& file) { return file.path == path; });
    files.push_back({path, sha256_hex(content)});
    return {};
}

}  // namespace

std::optional<std::string> registration_record_path() {
    const std::optional<std::string> state = xdg_state_home();
    if (!state) return std::nullopt;
    return PathRules::join(*state, "tovimar/registration.json");
}

Result<RegistrationRecord> read_registration() {
    Result<Json> json = read_record_json();
    if (!json) return json.error();
    RegistrationRecord record;
    record.install_dir = text_at(*json, "software", "InstallDir");
    record.install_id = text_at(*json, "software", "InstallId");
    // Presence alone counts; the section's content is not looked at.
    record.has_uninstall_entry = json->contains("uninstall");
    record.files = files_of(*json);
    return record;
}

Status register_installation(const RegistrationValues& values) {
    // An old record that cannot be read does not stop registration; it is replaced, with an empty
    // file list.
    Result<Json> old = read_record_json();
    const std::string exe = PathRules::join(values.install_dir, "tovimar");
    Json json = {
        {"software", {{"InstallDir", values.install_dir}, {"InstallId", values.install_id}}},
        {"uninstall",
         {{"DisplayName", "Tovimar"},
          {"DisplayVersion", values.version},
          {"InstallLocation", values.install_dir},
          {"Publisher", "Tovimar"},
          {"UninstallString", "\"" + exe + "\" --uninstall --remove-user-data"}}},
        {"files", files_json(old ? files_of(*old) : std::vector<RegisteredFile>{})},
    };
    return write_record_json(json);
}

Status unregister_installation(const std::string& install_dir) {
    Result<Json> read = read_record_json();
    if (!read) return read.error();
    Json json = std::move(read).value();
    // Another folder's registration stays untouched, and the call still succeeds. Path keys are
    // compared, so "/opt/t/" matches "/opt/t".
    if (!PathRules::same_folder(text_at(json, "software", "InstallDir"), install_dir)) return {};
    json.erase("uninstall");
    Json& software = json["software"];
    software.erase("InstallDir");
    software.erase("InstallId");
    return write_record_json(json);
}

// Two layers of escaping, in this order because a reader undoes the string escapes first and the
// Exec quoting second. A "$" becomes "\$" and then "\\$"; one backslash ends up as four. "%" is
// doubled since a single one starts a field code.
std::string desktop_exec_argument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    return escape_string_value(quoted);
}

std::string desktop_entry_text(const std::string& install_dir) {
    // Exec takes the quoted form, while Path is a plain string value and gets the string escapes
    // alone.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tovimar\n"
           "Comment=Keyboard-driven file manager\n"
           "Exec=" +
           desktop_exec_argument(PathRules::join(install_dir, "tovimar")) +
           "\n"
           "Path=" +
           escape_string_value(install_dir) +
           "\n"
           "Icon=tovimar\n"
           "Terminal=false\n"
           "Categories=System;FileTools;FileManager;\n"
           "MimeType=inode/directory;\n";
}

Status create_shortcuts(const std::string& install_dir, const RegistrationLog& log) {
    Result<Json> read = read_record_json();
    if (!read) return read.error();
    Json json = std::move(read).value();
    const std::optional<std::string> menus = menu_folder();
    const std::optional<std::string> data = xdg_data_home();
    if (!menus || !data) return Error{"cannot locate the data folder (HOME is not set)"};
    // Tries the UTF-8 check that write_record_json would fail on before any file is written;
    // otherwise entries would lie on disk with no record of them.
    Json probe = install_dir;
    try {
        (void)probe.dump();
    } catch (const Json::type_error&) {
        return Error{kNotUtf8};
    }

    // Starting from the recorded list keeps earlier entries, so a repeated call updates them
    // instead of losing track.
    std::vector<RegisteredFile> files = files_of(json);
    const std::string entry = desktop_entry_text(install_dir);
    std::vector<std::string> entry_paths = {PathRules::join(*menus, kEntryName)};
    // Without a known desktop folder the menu entry is still written.
    if (const std::optional<std::string> desktop = desktop_dir()) {
        entry_paths.push_back(PathRules::join(*desktop, kEntryName));
    }
    for (const std::string& path : entry_paths) {
        if (Status written = write_listed(path, entry, 0755, files); !written) return written;
    }
    const std::string icon = PathRules::join(*data, "icons/hicolor/scalable/apps/tovimar.svg");
    if (Status written = write_listed(icon, app_icon_svg(), 0644, files); !written) {
        return written;
    }
    json["files"] = files_json(files);
    if (Status saved = write_record_json(json); !saved) return saved;
    refresh_menu_database(*menus, log);
    return {};
}

Status remove_registered_files(const RegistrationLog& log) {
    Result<Json> read = read_record_json();
    if (!read) return read.error();
    Json json = std::move(read).value();
    for (const RegisteredFile& file : files_of(json)) {
        // A file that is gone, unreadable or changed since it was written gives no matching hash
        // and is left alone.
        Result<std::string> now = sha256_of_file(file.path);
        if (now && *now == file.sha256) (void)::unlink(file.path.c_str());
    }
    // The whole list goes, including files that were kept, so a second call finds nothing to
    // remove.
    json.erase("files");
    if (Status saved = write_record_json(json); !saved) return saved;
    if (const std::optional<std::string> menus = menu_folder(); menus && is_folder_on_disk(*menus)) {
        refresh_menu_database(*menus, log);
    }
    return {};
}

}  // namespace tovimar
