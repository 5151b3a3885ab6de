/*
 * Sets up a private desktop in a temp folder, where generated shell scripts stand in for
 * applications and record how they were started. A test registers such a script with default_app,
 * triggers the launch and then collects the record with wait_for_file.
 */
#include "support/desktop_home.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tovimar::testing {

DesktopHome::DesktopHome() {
    std::filesystem::create_directories(root / "bin");
    env.set("HOME", root / "home")
        .set("XDG_CONFIG_HOME", root / "config")
        .set("XDG_CONFIG_DIRS", root / "etc-xdg")
        .set("XDG_DATA_HOME", root / "data")
        .set("XDG_STATE_HOME", root / "state")
        .set("XDG_DATA_DIRS", root / "share" + ":/usr/share")
        .set("XDG_CURRENT_DESKTOP", std::nullopt)
        .set("PATH", root / "bin");
}

std::string DesktopHome::recorder(const std::string& name, const std::string& record,
                                  int code) const {
    const std::string path =
        root.write(name,
                   "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' "
                   "\"$a\"; done; } > '" +
                       record + ".tmp' && /bin/mv '" + record + ".tmp' '" + record + "'\nexit " +
                       std::to_string(code) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

void DesktopHome::default_app(const std::string& mime_type, const std::string& program) const {
    // These two locations match XDG_DATA_HOME and XDG_CONFIG_HOME as set in the constructor;
    // moving one without the other would hide the entry.
    root.write("data/applications/rec.desktop",
               "[Desktop Entry]\nType=Application\nName=Rec\nExec=\"" + program + "\" %f\n");
    root.write("config/mimeapps.list", "[Default Applications]\n" + mime_type + "=rec.desktop;\n");
}

std::string wait_for_file(const std::string& path) {
    // 3000 rounds of 10 ms make about 30 seconds at most.
    for (int i = 0; i < 3000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return read_text(path);
}

}  // namespace tovimar::testing
