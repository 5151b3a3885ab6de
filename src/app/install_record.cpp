/*
 * Creates, stores and reads back the record that identifies an installation. A manifest is built
 * in memory with a new id, turned into JSON, written beside the executable and then registered for
 * the user. Loading runs the other way and treats a failure at any step as having no record, which
 * is what makes the portable start write one.
 */
#include "app/install_record.h"

#include <sys/random.h>

#include <cstdint>
#include <cstdio>

#include "data/json_strict.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/registration.h"

namespace tovimar {
namespace {

std::string layout_text(InstallLayout layout) {
    return layout == InstallLayout::Installed ? "installed" : "portable";
}

std::string random_install_id() {
    uint64_t value = 0;
    // getrandom can return fewer bytes than asked or be interrupted, so the loop goes on until all
    // eight are filled.
    for (size_t got = 0; got < sizeof(value);) {
        const ssize_t n = ::getrandom(reinterpret_cast<char*>(&value) + got, sizeof(value) - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    // Sixteen digits and the closing NUL. Zero padding keeps the length fixed: 255 becomes
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::optional<std::string> exe_folder() {
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return std::nullopt;
    return PathRules::parent(*exe);
}

}  // namespace

InstallManifest new_install_manifest(InstallLayout layout, std::string install_dir) {
    return {random_install_id(), kAppVersion, layout, std::move(install_dir)};
}

Result<std::string> install_manifest_to_json(const InstallManifest& manifest) {
    if (!is_valid_utf8(manifest.install_dir)) {
        return Error{"path contains invalid UTF-8 characters"};
    }
    const Json json = {{"install_id", manifest.install_id},
                       {"version", manifest.version},
                       {"layout", layout_text(manifest.layout)},
                       {"install_dir", manifest.install_dir}};
    return dump_json_pretty(json);
}

std::optional<InstallManifest> parse_install_manifest(std::string_view text) {
    Result<Json> json = parse_json_strict(text);
    if (!json || !json->is_object()) return std::nullopt;
    InstallManifest manifest;
    std::string layout;
    JsonObjectReader reader(*json, "install.json");
    reader.required("install_id", manifest.install_id);
    reader.required("version", manifest.version);
    reader.required("layout", layout);
    reader.required("install_dir", manifest.install_dir);
    if (!reader.ok()) return std::nullopt;
    // Portable is the manifest's default, so only "installed" sets the field, and any text other
    // than these two rejects the record.
    if (layout == "installed") {
        manifest.layout = InstallLayout::Installed;
    } else if (layout != "portable") {
        return std::nullopt;
    }
    return manifest;
}

std::optional<std::string> install_json_path() {
    const std::optional<std::string> folder = exe_folder();
    if (!folder) return std::nullopt;
    return PathRules::join(*folder, "install.json");
}

std::optional<InstallManifest> load_install_manifest() {
    const std::optional<std::string> path = install_json_path();
    if (!path) return std::nullopt;
    // The read is given a limit of 1 MiB (1'048'576 bytes), far above what four short texts need.
    Result<std::string> text = read_whole_file(*path, 1u << 20);
    if (!text) return std::nullopt;
    return parse_install_manifest(*text);
}

Status write_install_json(const std::string& path, const InstallManifest& manifest) {
    if (Status made = create_dirs(PathRules::parent(path).value_or(".")); !made) return made;
    // The text is made before the file is touched, so a folder name that cannot be encoded leaves
    // an existing record as it was.
    Result<std::string> text = install_manifest_to_json(manifest);
    if (!text) return text.error();
    return atomic_write(path, *text + "\n");
}

Status register_install_in_registry(const InstallManifest& manifest) {
    return register_installation(
        {manifest.install_dir, manifest.install_id, manifest.version});
}

Status write_install_record(const InstallManifest& manifest) {
    const std::optional<std::string> path = install_json_path();
    if (!path) return Error{"cannot resolve install directory"};
    // The file comes first, and a failed write skips the registration, so no entry is made for a
    // record that was not written. If the registration fails, the file stays.
    if (Status written = write_install_json(*path, manifest); !written) return written;
    return register_install_in_registry(manifest);
}

void ensure_portable_install_record() {
    // A record that parses is kept, so the id stays the same from start to start; a damaged one is
    // replaced under a new id.
    if (load_install_manifest()) return;
    const std::optional<std::string> folder = exe_folder();
    if (!folder) return;
    (void)write_install_record(new_install_manifest(InstallLayout::Portable, *folder));
}

}  // namespace tovimar
