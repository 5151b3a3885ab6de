/*
 * Opens paths and URLs by starting other programs, and shows items in the file manager over the
 * session bus. Opening looks for a default application first and hands over to xdg-open when there
 * is none; both routes return once the child has started. A reveal asks the bus first and falls
 * back to opening the parent folder through that same opening path. Detached worker threads do the
 * waiting, so they own copies of whatever they use.
 */
#include "platform/desktop.h"

#include <QDBusMessage>
#include <QStringList>
#include <system_error>

#include "platform/file_uri.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/session_bus_call.h"
#include "platform/terminal_launch.h"
#include "platform/threads.h"
#include "platform/xdg_apps.h"

namespace tovimar {

Status launch_desktop_entry(const DesktopEntry& entry, const std::string& path) {
    auto argv = expand_exec(entry, {path});
    // Nothing has been started at this point, so the caller gets the expansion error as it is.
    if (!argv) return argv.error();
    ProcessSpec spec;
    spec.working_dir = entry.working_dir;
    if (!entry.terminal) {
        spec.argv = std::move(argv).value();
        return spawn_detached(spec);
    }
    // `in_terminal` reads the finished argv, so `argv` is moved from only in the branch without a
    // terminal.
    Result<std::vector<std::string>> wrapped = in_terminal(*argv);
    if (!wrapped) return wrapped.error();
    spec.argv = std::move(wrapped).value();
    return spawn_detached(spec);
}

namespace {

constexpr int bus_timeout_ms = 5000;

// An ok status means only that the program started. A spawn error is returned at once, while a bad
// exit is known later and goes to the callback.
Status run_xdg_open(const std::string& program, const std::string& path,
                    LateFailure on_late_failure) {
    ProcessSpec spec;
    spec.argv = {program, path};
    const auto pid = spawn_process(spec);
    if (!pid) return pid.error();
    try {
        // The worker outlives this call, so it holds the pid by value and takes over the callback.
        spawn_named_thread("xdg-open-wait", [pid = *pid, report = std::move(on_late_failure)] {
            const auto code = wait_process(pid);
            if (code.ok() && *code == 0) return;
            if (report) {
                // Exit code 3 gives "xdg-open failed (3)"; a wait that itself failed gives "?".
                report("xdg-open failed (" + (code.ok() ? std::to_string(*code) : "?") + ")");
            }
        }).detach();
    } catch (const std::system_error& error) {
        // Without the waiter the child would stay a zombie; better to wait here than leak.
        (void)wait_process(*pid);
        return Error{error.what()};
    }
    return {};
}

}  // namespace

Status open_url_with_desktop(const std::string& url, LateFailure on_late_failure) {
    const std::optional<std::string> program = find_on_path("xdg-open");
    if (!program) return Error{"xdg-open not found"};
    return run_xdg_open(*program, url, std::move(on_late_failure));
}

namespace {

bool show_items_on_bus(const std::string& uri) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromStdString(uri)} << QString();
    // An error reply counts as not shown, which sends a reveal on to its fallback.
    return call_session_bus(call, bus_timeout_ms).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

Status open_default(const std::string& path, LateFailure on_late_failure) {
    const std::optional<std::string> scheme = url_scheme(path);
    if (scheme == "file") {
        const std::optional<std::string> local = decode_file_uri(path);
        if (!local) return Error{"not a local file: " + path};
        return open_default(*local, std::move(on_late_failure));
    }
    // A URL goes to the handler of its scheme, else to xdg-open.
    const std::string mime_type = scheme ? "x-scheme-handler/" + *scheme : mime_type_of_file(path);
    if (const auto entry = default_application_for(mime_type)) {
        // The result is final once an entry is found: a failed launch is returned and xdg-open is
        // not tried. `on_late_failure` goes unused here, as nobody waits for the detached
        // application.
        return launch_desktop_entry(*entry, path);
    }
    if (const auto xdg_open = find_on_path("xdg-open")) {
        return run_xdg_open(*xdg_open, path, std::move(on_late_failure));
    }
    return Error{"no application for " + mime_type};
}

bool show_in_desktop_file_manager(const std::string& path) {
    return show_items_on_bus(encoded_file_uri(path));
}

RevealRoute reveal_in_file_manager_now(const std::string& path) {
    if (show_in_desktop_file_manager(path)) return RevealRoute::FileManager;
    const auto parent = PathRules::parent(path);
    // No late-failure callback is passed, so ParentOpened means that an opener was started, not
    // that a window appeared.
    if (parent && open_default(*parent).ok()) return RevealRoute::ParentOpened;
    return RevealRoute::Nothing;
}

void reveal_in_file_manager(const std::string& path, std::function<void(RevealRoute)> done) {
    try {
        spawn_named_thread("reveal-item", [path, done = std::move(done)] {
            const RevealRoute route = reveal_in_file_manager_now(path);
            if (done) done(route);
        }).detach();
    } catch (const std::system_error&) {
        // Failures of a reveal are ignored.
    }
}

}  // namespace tovimar
