#pragma once
// The install record: `install.json` beside the executable names the installation (a random id,
// the version, its layout and folder). Writing it also registers the installation for the user.

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

inline constexpr const char* kAppVersion = "0.1.9";

enum class InstallLayout { Portable, Installed };

struct InstallManifest {
    std::string install_id;  // 16 lower-case hexadecimal digits
    std::string version;
    InstallLayout layout = InstallLayout::Portable;
    std::string install_dir;
    bool operator==(const InstallManifest&) const = default;
};

// A fresh id drawn from the kernel's random source, and the program's version.
InstallManifest new_install_manifest(InstallLayout layout, std::string install_dir);

// The two-space JSON text with the four keys in order; a folder that is not UTF-8 fails with
// "path contains invalid UTF-8 characters".
Result<std::string> install_manifest_to_json(const InstallManifest& manifest);

// A record from its text: one object with all four keys as texts and a known layout (other keys
// ignored); none for anything else.
std::optional<InstallManifest> parse_install_manifest(std::string_view text);

// "install.json" in the executable's folder; none when that folder cannot be found.
std::optional<std::string> install_json_path();

std::optional<InstallManifest> load_install_manifest();

// Writes the record whole as `path` (its folder made first).
Status write_install_json(const std::string& path, const InstallManifest& manifest);

// The registration of an installation: one entry per user, replaced by the next.
Status register_install_in_registry(const InstallManifest& manifest);

// `install.json` beside the executable ("cannot resolve install directory" without one), then
// the registration; the first failure's text is the error.
Status write_install_record(const InstallManifest& manifest);

// A start without a readable record writes a portable one for the executable's folder; its
// failure is ignored.
void ensure_portable_install_record();

}  // namespace tovimar
