/*
 * Copies the installation into another folder and makes the record and registration name the copy.
 * Both folders are resolved and checked before anything is created, and the record and
 * registration come last, after every file has been copied. Two guards span the copying: one sets
 * who owns created files, the other removes what was made when the function returns early. Nothing
 * here removes the old folder; the started copy is told its path.
 */
#include "app/relocation.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "app/install_record.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "platform/elevation.h"
#include "platform/fs.h"
#include "platform/folder_bytes_walk.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/remove_tree.h"

namespace tovimar {
namespace {

constexpr const char* kExecutables[] = {"tovimar", "tovimar-app"};

// Links are not followed: a link, a folder or a missing file counts as 0 bytes.
uint64_t file_size(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<uint64_t>(st.st_size)
               : 0;
}

// An elevated run hands what it creates in the target to the user who elevated it, as it
// does in `Data`, until the copy is over.
class TargetOwnedByUser {
public:
    // Without an elevating user, both ends of this guard do nothing.
    explicit TargetOwnedByUser(const std::string& target) : user_(elevating_user_id()) {
        if (user_) set_created_files_owner(CreatedFilesOwner{*user_, target});
    }
    ~TargetOwnedByUser() {
        // Puts back the setting that `main` made at the start, with `Data` as the folder.
        if (user_) set_created_files_owner(CreatedFilesOwner{*user_, data_dir()});
    }
    TargetOwnedByUser(const TargetOwnedByUser&) = delete;
    TargetOwnedByUser& operator=(const TargetOwnedByUser&) = delete;

private:
    std::optional<uid_t> user_;
};

// What the relocation made in the target, removed again when it fails.
class CreatedInTarget {
public:
    ~CreatedInTarget() {
        // Every return before `keep()` leads to the removal, so an error path needs no cleanup of
        // its own.
        if (keep_) return;
        for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) {
            (void)remove_path_no_follow(*it);
        }
    }
    void add(std::string path) { paths_.push_back(std::move(path)); }
    void keep() { keep_ = true; }

private:
    std::vector<std::string> paths_;
    bool keep_ = false;
};

Error copy_error(const CopyResult& copied) {
    return copied.cancelled() ? Error{"cancelled"} : copied.error();
}

}  // namespace

std::string resolved_folder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    // After an error the path goes on unresolved, but both cases pass through `PathRules::key`, so
    // the results can be compared.
    return error ? PathRules::key(path) : PathRules::key(resolved.string());
}

Result<RelocationFolders> check_relocation(const std::optional<std::string>& current,
                                           const std::string& picked) {
    if (!current) return Error{"cannot locate current install directory"};
    RelocationFolders folders{resolved_folder(*current), resolved_folder(picked)};
    if (PathRules::same_folder(folders.current, folders.target)) {
        return Error{"target directory is the same as the current install directory"};
    }
    // Tested both ways: from `/opt/app`, a move to `/opt/app/new` is refused and so is one to
    // `/opt`.
    if (PathRules::is_within(folders.target, folders.current) ||
        PathRules::is_within(folders.current, folders.target)) {
        return Error{"cannot move into a child or parent of the current directory"};
    }
    for (const char* name : {"tovimar", "install.json", "Data"}) {
        const std::string taken = PathRules::join(folders.target, name);
        // Links are not followed, so a dangling link also counts as taken. EEXIST sets this
        // refusal apart from the others, which carry only text.
        if (path_exists_no_follow(taken)) return Error{"target already exists: " + taken, EEXIST};
    }
    return folders;
}

CopyResult copy_install_tree(const std::string& source, const std::string& target,
                             const CopyControl& control) {
    struct stat st {};
    // `lstat` does not follow links, so a link to a folder is treated as no folder.
    if (::lstat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    // Only the parent is made; the target itself is left to the copy, which does not replace what
    // is there.
    if (Status made = create_dirs(PathRules::parent(target).value_or("/")); !made) {
        return made.error();
    }
    return copy_path_no_replace(source, target, control);
}

Result<RelocationFolders> copy_installation(const std::optional<std::string>& current,
                                            const std::string& picked,
                                            const std::atomic<bool>* cancel,
                                            RelocationProgress& progress) {
    Result<RelocationFolders> checked = check_relocation(current, picked);
    if (!checked) return checked;
    const RelocationFolders& folders = *checked;
    const auto from = [&](const char* name) { return PathRules::join(folders.current, name); };
    const auto to = [&](const char* name) { return PathRules::join(folders.target, name); };

    // Added up before copying, so the total is known when the first bytes are reported.
    // `portable.flag` is left out here and copied without `control`, so it is missing from both
    // figures alike.
    uint64_t total = 0;
    for (const char* name : kExecutables) total += file_size(from(name));
    // The walk needs a flag to refer to even when the caller gave no `cancel`.
    const std::atomic<bool> never{false};
    total += folder_bytes_walk(from("Data"), cancel ? *cancel : never);
    progress.total = total;
    // Each report is added to `done`, so the separate copies share one running count.
    const CopyControl control{cancel, [&](uint64_t bytes) { progress.done += bytes; }};

    if (Status made = create_dirs(folders.target); !made) return made.error();
    TargetOwnedByUser owner(folders.target);
    // Declared after `owner` and so destroyed before it: the removal runs while the target's owner
    // setting still holds.
    CreatedInTarget created;
    for (const char* name : kExecutables) {
        CopyResult copied = copy_path_no_replace(from(name), to(name), control);
        if (!copied.ok()) {
            return Error{tr_named("copy exe failed: {e}", {{"e", copy_error(copied).message}})};
        }
        // Listed only after its copy succeeded. Had the copy failed because the name was taken,
        // listing it earlier would make the cleanup remove something this run did not create.
        created.add(to(name));
    }
    if (path_exists_no_follow(from("portable.flag"))) {
        CopyResult copied = copy_path_no_replace(from("portable.flag"), to("portable.flag"));
        if (!copied.ok()) return copy_error(copied);
        created.add(to("portable.flag"));
    }
    CopyResult data = copy_install_tree(from("Data"), to("Data"), control);
    if (!data.ok()) return copy_error(data);
    created.add(to("Data"));

    const std::optional<InstallManifest> old = load_install_manifest();
    // Without a readable record the copy is recorded as portable and keeps the id of the new
    // manifest.
    InstallManifest record = new_install_manifest(
        old ? old->layout : InstallLayout::Portable, folders.target);
    if (old) record.install_id = old->install_id;
    // Listed before the write, so a file left by a failed write is removed too. This cannot hit an
    // older record found by the check, which refuses a target holding `install.json`.
    created.add(to("install.json"));
    if (Status written = write_install_json(to("install.json"), record); !written) {
        return written.error();
    }
    if (Status registered = register_install_in_registry(record); !registered) {
        return registered.error();
    }
    // From here on the guard leaves the target alone, so this has to stay behind the last step
    // that can fail.
    created.keep();
    return checked;
}

Status start_relocated_copy(const RelocationFolders& folders) {
    // Moving `/opt/a` to `/srv/b` runs `/srv/b/tovimar --finish-relocate=/opt/a` in `/srv/b`.
    return spawn_detached({.argv = {PathRules::join(folders.target, "tovimar"),
                                    "--finish-relocate=" + folders.current},
                           .working_dir = folders.target,
                           .new_session = true});
}

}  // namespace tovimar
