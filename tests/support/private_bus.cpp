/*
 * Runs a D-Bus session daemon and Python services as processes bound to the lifetime of C++
 * objects. The bus object writes its configuration into the temp folder and reads the daemon's
 * address and pid from its output. A service object spawns its script, then blocks until the name
 * is owned, so the environment must already point at the bus by then.
 */
#include "support/private_bus.h"

#include <signal.h>

#include "platform/process.h"

namespace tovimar::testing {

PrivateBus::PrivateBus(const TempDir& root) {
    const std::string config = root.write(
        "bus.conf",
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
            root.path() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
    ProcessSpec spec;
    spec.argv = {"/usr/bin/dbus-daemon", "--config-file=" + config, "--fork", "--print-address=1",
                 "--print-pid=1"};
    const auto started = run_process(spec);
    if (!started || started->exit_code != 0) return;
    const auto& out = started->out;
    // The address is printed first and the pid second: "unix:path=/tmp/x\n412\n" splits into
    // "unix:path=/tmp/x" and 412.
    const auto newline = out.find('\n');
    address_ = out.substr(0, newline);
    pid_ = std::stoi(out.substr(newline + 1));
}

PrivateBus::~PrivateBus() {
    // A pid of -1 would make kill signal every process it may reach.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

FakeBusService::FakeBusService(const TempDir& root, const std::string& file_name,
                               const std::string& script, const std::string& bus_name,
                               const std::vector<std::string>& args) {
    ProcessSpec spec;
    spec.argv = {"/usr/bin/python3", root.write(file_name, script)};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    if (auto pid = spawn_process(spec)) pid_ = *pid;
    ProcessSpec wait;
    wait.argv = {"/usr/bin/gdbus", "wait", "--session", "--timeout", "30", bus_name};
    const auto waited = run_process(wait);
    ready_ = waited && waited->exit_code == 0;
}

FakeBusService::~FakeBusService() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    (void)wait_process(pid_);
}

}  // namespace tovimar::testing
