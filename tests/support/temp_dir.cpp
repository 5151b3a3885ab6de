/*
 * Gives tests folders of their own and small helpers to fill and inspect them. A folder is created
 * with a unique name on construction and its path stays fixed until the destructor removes the
 * tree. Setup errors throw, while errors during removal are ignored because a destructor must not
 * throw.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovimar::testing {

namespace {
std::string system_temp() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return base && *base ? base : "/tmp";
}
}  // namespace

TempDir::TempDir() : TempDir(system_temp()) {}

TempDir::TempDir(const std::string& base) {
    std::string pattern = base + "/tovimar-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and makes the
    // folder for this user only.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; open them up before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Both is_directory and permissions follow links, so links are left out to keep folders
        // outside the tree unchanged. The iterator enters a folder on the next increment, after
        // its rights were added.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path target = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
    return target.string();
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void set_mtime(const std::string& path, time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    // Relative paths start at the working directory, and a link's target is changed, not the link.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace tovimar::testing
