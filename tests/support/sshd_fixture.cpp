/*
 * Drives a shell script that runs a real SSH server, and points this process at it. start() runs
 * the script, reads the connection values it left in an env file, links the built program into a
 * temp folder and changes PATH and the runtime folder. The target builders then hand out those
 * values, and the relay and host-key calls go back to the same script or signal its process. The
 * destructor closes leftover client connections and stops the server while the temp folders still
 * exist, since members are destroyed after its body.
 */
#include "support/sshd_fixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/paths.h"
#include "platform/process.h"
#include "support/built_programs.h"

namespace tovimar::testing {
namespace {

Result<ProcessOutput> run_script(const std::vector<std::string>& args) {
    ProcessSpec spec;
    spec.argv = {"bash", sshd_fixture_script()};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    return run_process(spec);
}

// Values of the script's fixture.env (lines NAME=value, value quoted by printf %q: the fixture's
// own paths and names hold no characters that need it).
std::map<std::string, std::string> read_env_file(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first '=' splits the line, so "A=/x=1" gives "/x=1" for A; lines without one
        // are skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

}  // namespace

std::string sshd_fixture_script() {
    return std::string(TOVIMAR_TESTS_SOURCE_DIR) + "/support/sshd_fixture.sh";
}

std::unique_ptr<SshdFixture> SshdFixture::start(std::string& skip_reason) {
    std::unique_ptr<SshdFixture> fixture(new SshdFixture());
    // The fixture is already owned here, so on a throw or a skip below its destructor still runs
    // the script's stop command.
    Result<ProcessOutput> ran = run_script({"start", fixture->dir_.path()});
    if (!ran) throw std::runtime_error("cannot run the sshd fixture: " + ran.error().message);
    // Exit code 77 is the script's way to say that the server cannot run here: the test is skipped
    // with its stderr as the reason. Other nonzero codes are real failures and throw.
    if (ran->exit_code == 77) {
        skip_reason = ran->err;
        return nullptr;
    }
    if (ran->exit_code != 0) throw std::runtime_error("sshd fixture failed: " + ran->err);
    auto values = read_env_file(fixture->dir_ / "fixture.env");
    // A name missing from the file reads as an empty string, so a missing port makes stoi throw
    // instead of leaving port 0.
    fixture->port_ = static_cast<uint16_t>(std::stoi(values["SSHD_PORT"]));
    fixture->user_ = values["SSHD_USER"];
    fixture->key_ = values["SSHD_KEY"];
    fixture->bin_ = values["SSHD_BIN"];
    fixture->remote_ = values["SSHD_REMOTE"];
    std::ifstream secret(values["SSHD_PASSWORD_FILE"]);
    // With NUL as the delimiter the whole file is read, line breaks included, so a newline at its
    // end would become part of the password.
    std::getline(secret, fixture->password_, '\0');
    const std::string program = built_program_path("tovimar");
    if (::symlink(program.c_str(), (fixture->exe_dir_ / "tovimar").c_str()) != 0) {
        throw std::runtime_error("cannot link " + program);
    }
    override_exe_path_for_tests(fixture->exe_dir_ / "tovimar");
    ::chmod(fixture->runtime_.path().c_str(), 0700);
    const char* path = std::getenv("PATH");
    // The fixture's folder goes first so that its ssh wrappers win over the system's programs.
    fixture->env_.set("PATH", fixture->bin_ + ":" + (path ? path : "/usr/bin:/bin"));
    fixture->env_.set("XDG_RUNTIME_DIR", fixture->runtime_.path());
    return fixture;
}

SshdFixture::~SshdFixture() {
    clear_exe_path_override();
    // Control masters outlive the server's listener: end each before its socket folder goes.
    std::error_code ignored;
    // With the error code, a socket folder that was never made gives an empty loop instead of an
    // exception.
    for (const auto& socket :
         std::filesystem::directory_iterator(runtime_ / "tovimar/ssh", ignored)) {
        ProcessSpec spec;
        // ssh insists on a host argument, but the control path alone selects the master, so "x" is
        // only a placeholder.
        spec.argv = {"ssh", "-o", "ControlPath=" + socket.path().string(), "-O", "exit", "x"};
        (void)run_process(spec);
    }
    (void)run_script({"stop", dir_.path()});
}

RemoteTarget SshdFixture::key_target(const std::string& remote_path) const {
    RemoteTarget target;
    target.host = "127.0.0.1";
    target.port = port_;
    target.user = user_;
    target.key_path = key_;
    target.remote_path = remote_path;
    return target;
}

RemoteTarget SshdFixture::password_target(const std::string& remote_path) const {
    RemoteTarget target = key_target(remote_path);
    // Without the key path, the password is the only credential the target carries.
    target.key_path.clear();
    target.password = password_;
    return target;
}

std::string SshdFixture::make_remote_folder(const std::string& name) const {
    const std::string folder = remote_ + "/" + name;
    ProcessSpec spec;
    // install sets owner and mode while making the folder; giving it to another user needs root,
    // as the server does.
    spec.argv = {"install", "-d", "-o", user_, "-m", "0755", folder};
    Result<ProcessOutput> ran = run_process(spec);
    if (!ran || ran->exit_code != 0) throw std::runtime_error("cannot make " + folder);
    return folder;
}

void SshdFixture::change_host_key() const {
    Result<ProcessOutput> ran = run_script({"new-host-key", dir_.path()});
    if (!ran || ran->exit_code != 0) throw std::runtime_error("cannot change the host key");
}

uint16_t SshdFixture::start_relay(const std::string& mode) const {
    Result<ProcessOutput> ran = run_script({"relay", dir_.path(), mode});
    if (!ran || ran->exit_code != 0) throw std::runtime_error("cannot start the relay");
    // The script prints the relay's port on stdout; text that is no number makes stoi throw.
    return static_cast<uint16_t>(std::stoi(ran->out));
}

void SshdFixture::signal_relay(int signal) const {
    std::ifstream in(dir_ / "relay.pid");
    pid_t pid = 0;
    // Without a readable pid file nothing is sent. The check for a positive pid matters because
    // kill with 0 would signal our own process group.
    if (in >> pid && pid > 0) ::kill(pid, signal);
}

void SshdFixture::freeze_relay() const { signal_relay(SIGUSR1); }
void SshdFixture::cut_relay() const { signal_relay(SIGUSR2); }

}  // namespace tovimar::testing
