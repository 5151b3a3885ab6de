#pragma once
// The user's Desktop, Downloads and other named folders from the XDG user-dirs file.

#include <optional>
#include <string>

namespace tovimar {

enum class KnownFolder { Desktop, Downloads, Documents, Pictures, Music };

// The folder named in $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/" expanded); a missing entry
// means $HOME/<English name>. Nothing when the folder does not exist.
std::optional<std::string> known_folder(KnownFolder folder);

std::optional<std::string> desktop_dir();
std::optional<std::string> downloads_dir();

// The system's temporary folder: $TMPDIR when it is absolute, else "/tmp".
std::string temp_dir();

}  // namespace tovimar
