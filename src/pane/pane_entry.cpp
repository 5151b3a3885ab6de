/*
 * Keeps a row's path either as one whole string or as a shared folder string plus the row's name.
 * base_is_folder_ tells which, so the setters write it together with the base, and the readers
 * branch on it. A row with no base yet has an empty path.
 */
#include "pane/pane_entry.h"

#include "data/unicode_case.h"

namespace tovimar {

std::string PaneEntry::path() const {
    std::string out;
    path_into(out);
    return out;
}

void PaneEntry::path_into(std::string& out) const {
    out.clear();
    if (!path_base_) return;
    if (!base_is_folder_) {
        out = *path_base_;
        return;
    }
    // No separator is added, so the folder text must end with one: "/home/" and "a.txt" give
    // "/home/a.txt".
    out.reserve(path_base_->size() + name.size());
    out.append(*path_base_).append(name);
}

bool PaneEntry::path_is(std::string_view path) const {
    if (!path_base_) return path.empty();
    const std::string_view base = *path_base_;
    if (!base_is_folder_) return path == base;
    // Compares without building the path. The length test is what rules out extra text in the
    // middle: for "/a/" and "b", "/a/xb" passes both other tests.
    return path.size() == base.size() + name.size() && path.starts_with(base) &&
           path.ends_with(name);
}

void PaneEntry::set_path(std::string path) {
    path_base_ = std::make_shared<const std::string>(std::move(path));
    base_is_folder_ = false;
}

void PaneEntry::set_folder(std::shared_ptr<const std::string> folder) {
    path_base_ = std::move(folder);
    base_is_folder_ = true;
}

// Paths are compared as text, so a row holding a whole path can equal one holding a shared folder.
// That test comes last because path() builds a string.
bool PaneEntry::operator==(const PaneEntry& other) const {
    return name == other.name && name_lower == other.name_lower && size == other.size &&
           modified == other.modified && created == other.created && uid == other.uid &&
           mode == other.mode && is_dir == other.is_dir && hidden == other.hidden &&
           link == other.link &&
           other.path_is(path());
}

PaneEntry make_pane_entry(std::string name, std::string path, uint64_t size, bool is_dir) {
    PaneEntry entry;
    // The lower case and the hidden flag are taken from the name before it is moved away.
    entry.name_lower = to_lower_unicode(name);
    entry.hidden = name.starts_with('.');
    entry.name = std::move(name);
    entry.set_path(std::move(path));
    entry.size = size;
    entry.is_dir = is_dir;
    return entry;
}

}  // namespace tovimar
