#pragma once
// The installation's registration for the current user: a record in
// $XDG_STATE_HOME/tovimar/registration.json, and the desktop entries and icon that offer the
// program in the menus and for folders. Every file written outside the installation is listed in
// the record with its SHA-256, so removing them later never takes a file someone changed since.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct RegistrationValues {
    std::string install_dir;
    std::string install_id;
    std::string version;
};

struct RegisteredFile {
    std::string path;
    std::string sha256;
};

// What the record holds now; all empty when there is none.
struct RegistrationRecord {
    std::string install_dir;  // "" when not registered
    std::string install_id;
    bool has_uninstall_entry = false;
    std::vector<RegisteredFile> files;
};

// Where problems that do not fail the step are told (refreshing the menus' database).
using RegistrationLog = std::function<void(const std::string& text)>;

std::optional<std::string> registration_record_path();

// The record; a missing file is an empty record, an unreadable one an error.
Result<RegistrationRecord> read_registration();

// Writes the one entry (the software values and the uninstall entry), replacing an earlier one;
// the listed files stay listed. A folder that is not UTF-8 fails with "path contains invalid
// UTF-8 characters".
Status register_installation(const RegistrationValues& values);

// Drops the uninstall entry and the two software values when the record names `install_dir`;
// the file stays. A record naming another installation is left alone.
Status unregister_installation(const std::string& install_dir);

// "tovimar.desktop" (0755) in $XDG_DATA_HOME/applications and in the desktop folder when that
// exists, the icon as $XDG_DATA_HOME/icons/hicolor/scalable/apps/tovimar.svg; each listed in the
// record. Then `update-desktop-database` on the menu folder when it is installed.
Status create_shortcuts(const std::string& install_dir, const RegistrationLog& log);

// Removes each listed file whose SHA-256 still matches, clears the list and refreshes the menus'
// database.
Status remove_registered_files(const RegistrationLog& log);

// The desktop entry of an installation, `Exec` quoted and escaped by the Desktop Entry rules.
std::string desktop_entry_text(const std::string& install_dir);

// One `Exec` argument: double-quoted with `"`, backtick, `$` and `\` escaped, `%` doubled, then
// escaped as a string value.
std::string desktop_exec_argument(std::string_view argument);

}  // namespace tovimar
