/*
 * Tells whether the process is root and on whose behalf, and restarts the program as root. The
 * user lookups rest on the effective uid first and read the environment only when it is 0. The
 * relaunch gives up the instance lock, starts the copy, then polls both the lock and the child
 * until one of them settles the outcome. Each failure after the release takes the lock back, so
 * the running instance stays the single one.
 */
#include "platform/elevation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
#include "platform/single_instance.h"

namespace tovimar {

bool is_process_elevated() { return ::geteuid() == 0; }

namespace {

std::optional<uid_t> uid_from_environment(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    const std::string_view digits(text);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Zero is refused because root cannot be the user who elevated. The round trip through uid_t
    // refuses numbers too wide for it: with a 32-bit uid_t, 4294967297 would otherwise wrap to 1.
    if (value == 0 || value != static_cast<uid_t>(value)) return std::nullopt;
    return static_cast<uid_t>(value);
}

}  // namespace

std::optional<uid_t> elevating_user_id() {
    // An ordinary process may have inherited these variables, so they count only for root.
    if (!is_process_elevated()) return std::nullopt;
    if (const auto uid = uid_from_environment("PKEXEC_UID")) return uid;
    return uid_from_environment("SUDO_UID");
}

uid_t invoking_user_id() { return elevating_user_id().value_or(::geteuid()); }

namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool elevation_available() { return find_on_path("pkexec").has_value(); }

bool display_available() { return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY"); }

bool relaunch_elevated(const std::vector<std::string>& args) {
    if (!display_available()) return false;
    if (!elevation_available()) return false;
    const std::optional<std::string> exe = current_exe_path();
    if (!exe) return false;

    // pkexec clears the environment: the display and the runtime folder (which holds the
    // instance lock) are handed on through env.
    ProcessSpec spec;
    spec.argv = {"pkexec", "/usr/bin/env"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        if (is_set(name)) spec.argv.push_back(std::string(name) + "=" + std::getenv(name));
    }
    spec.argv.push_back(*exe);
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.working_dir = PathRules::parent(*exe).value_or("");

    // A failure here does not stop the relaunch; the loop below then judges by the child's exit
    // alone.
    const Result<std::string> runtime = ensure_runtime_dir();
    // This must come before the start, or the copy would find the lock held by this process.
    release_single_instance();
    const Result<pid_t> child = spawn_process(spec);
    if (!child) {
        reclaim_single_instance();
        return false;
    }
    // Watch the lock without taking it: a probe that took it would turn the copy away.
    for (;;) {
        if (runtime && lock_file_held(instance_lock_path(*runtime))) return true;
        int status = 0;
        const pid_t ended = ::waitpid(*child, &status, WNOHANG);
        if (ended == *child || (ended < 0 && errno != EINTR)) {
            // A child that can no longer be waited for counts as 127, a failed start. Death by a
            // signal becomes 128 plus its number, so signal 9 gives 137 and is not taken for a
            // refusal.
            const int code = ended < 0           ? 127
                             : WIFEXITED(status) ? WEXITSTATUS(status)
                                                 : 128 + WTERMSIG(status);
            if (code != 126 && code != 127) return true;
            reclaim_single_instance();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace tovimar
