#pragma once
// A temp user (HOME, every XDG folder, runtime folder) and an installation folder whose
// executable the exe-path seam names, so nothing reaches the real home or install tree.

#include <string>

#include "support/desktop_home.h"

namespace tovimar::testing {

struct InstallTree {
    DesktopHome home;
    std::string app;  // the installation folder

    // `folder` below the temp root (made), with `exe_name` as the running executable.
    explicit InstallTree(const std::string& folder = "app", const std::string& exe_name = "tovimar");
    ~InstallTree();
    InstallTree(const InstallTree&) = delete;
    InstallTree& operator=(const InstallTree&) = delete;

    // Writes a file below the installation folder (parents made) and gives its path.
    std::string write(const std::string& relative, const std::string& content) const;

    std::string menu_entry() const;     // $XDG_DATA_HOME/applications/tovimar.desktop
    std::string desktop_entry() const;  // $HOME/Desktop/tovimar.desktop
    std::string icon() const;
};

}  // namespace tovimar::testing
