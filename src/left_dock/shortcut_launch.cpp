/*
 * Chooses how a shortcut's file target is started and starts it, either on the calling thread or
 * on a detached worker. launch_file_now takes the route from launch_route_of, tries that start and
 * drops to the default application when it fails. The desktop entry reader serves both the start
 * and the check whether a target is still present. Calls share no state; each worker holds its own
 * copy of the path.
 */
#include "left_dock/shortcut_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/threads.h"
#include "platform/unique_fd.h"
#include "platform/xdg_apps.h"

namespace tovimar {

namespace {

bool starts_as_program(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer, should the path have become a FIFO
    // since the caller's stat.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return false;
    char head[4] = {};
    const ssize_t got = ::read(fd.get(), head, sizeof head);
    if (got >= 2 && head[0] == '#' && head[1] == '!') return true;
    // ELF needs all four bytes while "#!" needs two, so a three-byte script still counts. A failed
    // read gives -1 and ends here as false.
    return got == 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

Status start_program(const std::string& path) {
    ProcessSpec spec;
    spec.argv = {path};
    if (auto parent = PathRules::parent(path)) spec.working_dir = *parent;
    return spawn_detached(spec);
}

std::optional<DesktopEntry> read_desktop_file(const std::string& path) {
    Result<std::string> text = read_whole_file(path, 1u << 20);
    if (!text) return std::nullopt;
    return parse_desktop_file(*text);
}

bool is_desktop_file(const std::string& path) {
    return PathRules::extension(PathRules::last_component(path)) == "desktop";
}

Status start_desktop_entry(const std::string& path) {
    std::optional<DesktopEntry> entry = read_desktop_file(path);
    if (!entry) return Error{"not a desktop entry"};
    if (entry->type == "Link") return open_default(entry->url);
    Result<std::vector<std::string>> argv = expand_exec(*entry, {});
    if (!argv) return argv.error();
    ProcessSpec spec;
    spec.argv = std::move(argv).value();
    if (entry->terminal) {
        const std::optional<std::string> terminal = find_terminal_emulator();
        if (!terminal) return Error{"no terminal emulator"};
        // An argv of {"vim", "a"} becomes {terminal, "-e", "vim", "a"}.
        spec.argv.insert(spec.argv.begin(), {*terminal, "-e"});
    }
    spec.working_dir = entry->working_dir;
    return spawn_detached(spec);
}

}  // namespace

LaunchRoute launch_route_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return LaunchRoute::OpenDefault;
    // One execute bit of the three is enough: 0644 & 0111 is 0, 0755 & 0111 is not. This test
    // precedes the name test, so an executable ".desktop" file that begins with "#!" runs as a
    // program.
    if ((st.st_mode & 0111) != 0 && starts_as_program(path)) return LaunchRoute::Program;
    if (is_desktop_file(path)) return LaunchRoute::DesktopEntry;
    return LaunchRoute::OpenDefault;
}

bool shortcut_target_present(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || !is_desktop_file(path)) return true;
    const std::optional<DesktopEntry> entry = read_desktop_file(path);
    if (!entry) return true;  // a file like any other
    // NoDisplay hides applications only; a link entry that sets it stays present.
    const bool shown = entry->type != "Application" || !entry->no_display;
    return shown && desktop_entry_installed(*entry);
}

void launch_file_now(const std::string& path) {
    switch (launch_route_of(path)) {
        case LaunchRoute::Program:
            // Only a successful start returns; a failure leaves the switch and reaches
            // open_default below.
            if (start_program(path)) return;
            break;
        case LaunchRoute::DesktopEntry:
            if (start_desktop_entry(path)) return;
            break;
        case LaunchRoute::OpenDefault:
            break;
    }
    (void)open_default(path);
}

void launch_file_in_background(const std::string& path) {
    spawn_named_thread("dock-launch", [path] { launch_file_now(path); }).detach();
}

void shell_open_task(const std::string& path, std::function<void(std::string)> done) {
    spawn_named_thread("shell-open", [path, done = std::move(done)] {
        Status opened = open_default(path);
        if (done) done(opened ? std::string() : opened.error().message);
    }).detach();
}

}  // namespace tovimar
