/*
 * Lays out the folders of a temp user and an installation, then changes the environment and
 * overrides the executable path. The override is set outside the object, so the destructor has to
 * clear it.
 */
#include "support/install_tree.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/paths.h"

namespace tovimar::testing {

// app is built from home.root, so home must stay declared before it in the struct.
InstallTree::InstallTree(const std::string& folder, const std::string& exe_name)
    : app(home.root / folder) {
    std::filesystem::create_directories(app);
    std::filesystem::create_directories(home.root / "runtime");
    ::chmod((home.root / "runtime").c_str(), 0700);
    home.env.set("PATH", "/usr/bin:/bin")
        .set("XDG_RUNTIME_DIR", home.root / "runtime")
        .set("PIM_RELOCATE_FROM", std::nullopt);
    override_exe_path_for_tests(app + "/" + exe_name);
}

InstallTree::~InstallTree() { clear_exe_path_override(); }

std::string InstallTree::write(const std::string& relative, const std::string& content) const {
    const std::string path = app + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temp folder's write takes a path below its root, so the root and the slash are cut off:
    // with root "/tmp/x", "/tmp/x/app/a.txt" loses 7 characters and becomes "app/a.txt".
    const std::string below_root = path.substr(home.root.path().size() + 1);
    return home.root.write(below_root, content);
}

std::string InstallTree::menu_entry() const {
    return home.root / "data/applications/tovimar.desktop";
}
std::string InstallTree::desktop_entry() const { return home.root / "home/Desktop/tovimar.desktop"; }
std::string InstallTree::icon() const {
    return home.root / "data/icons/hicolor/scalable/apps/tovimar.svg";
}

}  // namespace tovimar::testing
