/*
 * Runs app_main with fake steps and checks both its exit code and the exact sequence of steps it
 * called. A Recorder hands out an AppSteps whose functions append a line to calls and return the
 * answers held in its fields, so a case sets the fields first, calls app_main, then compares
 * calls. A path kept for the first pane lives outside the Recorder and is collected with
 * take_startup_reveal_path, which is why some cases call it after app_main.
 */
#include "app/app_main.h"

#include <gtest/gtest.h>

#include "app/startup_reveal.h"

namespace tovimar {
namespace {

using Args = std::vector<std::string>;
using Calls = std::vector<std::string>;

// Steps that record what ran, with answers a case can set.
struct Recorder {
    Calls calls;
    // Empty lets the start go on after the relocate step; a value ends it with that exit code.
    std::optional<int> relocate_exit;
    bool first_port_free = true;
    InstanceClaim claim = InstanceClaim::First;
    bool run_as_admin = false;
    bool elevated = false;
    bool relaunched = false;
    bool datagram_sent = true;
    bool drop_written = true;

    // The lambdas point back at this Recorder, so it must outlive the returned steps and stay
    // where it is. Fields are read when a step runs, not when steps() is called.
    AppSteps steps() {
        auto note = [this](std::string what) { calls.push_back(std::move(what)); };
        return {
            .install_panic_hook = [=] { note("panic-hook"); },
            .register_install =
                [=] {
                    note("register-install");
                    // 11, 12 and 14 differ from each other and from 0, so a matching exit code
                    // shows that app_main passed on the answer of that very step.
                    return 11;
                },
            .uninstall =
                [=](bool remove_data) {
                    note(remove_data ? "uninstall+data" : "uninstall");
                    return 12;
                },
            .finish_relocate =
                [=, this](const std::string& old) {
                    note("relocate " + old);
                    return relocate_exit;
                },
            .run_indexer =
                [=] {
                    note("indexer");
                    return 14;
                },
            .index_console =
                [=](const Args&) {
                    note("index-console");
                    return 0;
                },
            .send_bus_message =
                [=, this](const std::string& kind, const std::string& path) -> Status {
                    // An empty path leaves a blank at the end, as in "send refresh ", and the
                    // expected lists must carry it too.
                    note("send " + kind + " " + path);
                    if (!datagram_sent) return Error{"no socket"};
                    return {};
                },
            .write_drop_file =
                [=, this](const std::string& kind, const std::string& path) -> Status {
                    note("drop " + kind + " " + path);
                    if (!drop_written) return Error{"read-only"};
                    return {};
                },
            .working_folder = [] { return std::string("/here"); },
            .report_error = [=](const std::string& text) { note("error " + text); },
            .first_bus_port_free =
                [=, this] {
                    note("probe-port");
                    return first_port_free;
                },
            .migrate_config = [=] { note("migrate"); },
            .remove_data_tmp = [=] { note("remove-tmp"); },
            .claim_instance =
                [=, this] {
                    note("claim");
                    return claim;
                },
            .run_as_administrator =
                [=, this] {
                    note("settings");
                    return run_as_admin;
                },
            .is_elevated =
                [=, this] {
                    note("elevated?");
                    return elevated;
                },
            .relaunch_elevated =
                [=, this](const Args& args) {
                    std::string joined = "relaunch";
                    for (const std::string& arg : args) joined += " " + arg;
                    note(joined);
                    return relaunched;
                },
            .remove_update_leftovers = [=] { note("leftovers"); },
            .start_ui =
                [=](const ChooserArgs& chooser) {
                    note(chooser.active() ? "ui chooser" : "ui");
                    return 0;
                },
        };
    }
};

// The steps of an ordinary start, in order. The port probe is not among them because it runs only
// when there is a path to hand over, and "elevated?" is not because the administrator setting is
// off by default.
const Calls app_tail = {"migrate", "remove-tmp", "claim", "settings", "leftovers", "ui"};

Calls with_head(Calls head, const Calls& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Rows with two roles fix which one wins: --indexer gives way to --register-install and
// --uninstall but beats --index-status and --emit. Relocating is no rival: it runs first and the
// indexer follows. A chooser start skips the claim, so it does not ask whether it is the first
// instance.
TEST(AppMain, RolesRunInTheirOrder) {
    struct Case {
        Args args;
        Calls calls;
        int exit_code;
    } cases[] = {
        {{"t"}, with_head({"panic-hook"}, app_tail), 0},
        {{"t", "--indexer", "--register-install"}, {"panic-hook", "register-install"}, 11},
        {{"t", "--remove-user-data", "--uninstall", "--indexer"},
         {"panic-hook", "uninstall+data"},
         12},
        {{"t", "--index-status", "--indexer"}, {"panic-hook", "indexer"}, 14},
        {{"t", "--index-query", "x"}, {"panic-hook", "index-console"}, 0},
        {{"t", "--finish-relocate=/old", "--indexer"},
         {"panic-hook", "relocate /old", "indexer"},
         14},
        {{"t", "--emit=yank", "/p", "--indexer"}, {"panic-hook", "indexer"}, 14},
        {{"t", "--emit=yank", "/p"}, {"panic-hook", "send yank /p", "drop yank /p"}, 0},
        {{"t", "--emit"}, {"panic-hook", "send refresh ", "drop refresh "}, 0},
        {{"t", "--chooser-file", "/c"},
         {"panic-hook", "migrate", "remove-tmp", "settings", "leftovers", "ui chooser"},
         0},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        EXPECT_EQ(app_main(c.args, recorder.steps()), c.exit_code)
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(recorder.calls, c.calls) << ::testing::PrintToString(c.args);
    }
}

// app_main tries the datagram and then the drop file, even when the first worked, and one success
// is enough for exit code 0. When both fail, the two error texts are joined into one report and
// the exit code is 1. A path that is too long is refused before either is tried, with exit code 2.
TEST(AppMain, EmitSendsExactBytesAndFailsLoudlyWhenNothingCanGo) {
    // One slash and 2100 letters make 2101 bytes, 53 above the limit of 2048.
    const std::string long_path = "/" + std::string(2100, 'p');
    struct Case {
        const char* what;
        Args args;
        bool datagram_sent, drop_written;
        Calls after_hook;
        int exit_code;
    } cases[] = {
        {"a trailing blank is kept", {"t", "--emit", "trash", "/d/report "}, true, true,
         {"send trash /d/report ", "drop trash /d/report "}, 0},
        {"a relative path is made absolute by the sender", {"t", "--emit", "trash", "sub/a b"},
         true, true, {"send trash /here/sub/a b", "drop trash /here/sub/a b"}, 0},
        {"a location keeps its scheme", {"t", "--emit", "cd", "sftp://h/x"}, true, true,
         {"send cd sftp://h/x", "drop cd sftp://h/x"}, 0},
        {"one carrier is enough (a name that is not UTF-8)", {"t", "--emit", "trash", "/d/\xff"},
         false, true, {"send trash /d/\xff", "drop trash /d/\xff"}, 0},
        {"neither carrier took it", {"t", "--emit", "quit"}, false, false,
         {"send quit ", "drop quit ", "error --emit: no socket; read-only"}, 1},
        {"too long for the bus", {"t", "--emit", "reveal", long_path}, true, true,
         {"error --emit: path too long for the bus: 2101 bytes, the limit is 2048"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        recorder.datagram_sent = c.datagram_sent;
        recorder.drop_written = c.drop_written;
        EXPECT_EQ(app_main(c.args, recorder.steps()), c.exit_code);
        EXPECT_EQ(recorder.calls, with_head({"panic-hook"}, c.after_hook));
    }
}

TEST(AppMain, FailedRelocateEndsTheStartAndSuccessGoesOn) {
    Recorder failing;
    failing.relocate_exit = 1;
    EXPECT_EQ(app_main({"t", "--finish-relocate=/old"}, failing.steps()), 1);
    EXPECT_EQ(failing.calls, (Calls{"panic-hook", "relocate /old"}));

    Recorder going_on;
    EXPECT_EQ(app_main({"t", "--finish-relocate=/old"}, going_on.steps()), 0);
    EXPECT_EQ(going_on.calls, with_head({"panic-hook", "relocate /old"}, app_tail));
}

// When the first port is taken, the path goes out as one reveal datagram, with no drop file, and
// the start ends before migrate. With the port free, the path is kept and the start runs on to the
// UI.
TEST(AppMain, PathIsHandedOverOrKeptForTheFirstPane) {
    Recorder taken;
    taken.first_port_free = false;
    EXPECT_EQ(app_main({"t", "/some/folder"}, taken.steps()), 0);
    EXPECT_EQ(taken.calls, (Calls{"panic-hook", "probe-port", "send reveal /some/folder"}));

    Recorder free;
    EXPECT_EQ(app_main({"t", "--reveal", "/kept"}, free.steps()), 0);
    EXPECT_EQ(free.calls, with_head({"panic-hook", "probe-port"}, app_tail));
    EXPECT_EQ(take_startup_reveal_path(), "/kept");
}

// Here the port looked free but the claim says Second, so the reveal goes out both ways, as
// datagram and as drop file, and no UI starts. The path is sent on, not kept, so nothing is left
// to take at the end.
TEST(AppMain, SecondInstanceSendsRevealWithItsPath) {
    struct Case {
        Args args;
        std::string path;
    } cases[] = {{{"t"}, ""}, {{"t", "/mine"}, "/mine"}};
    for (const Case& c : cases) {
        Recorder second;
        second.claim = InstanceClaim::Second;
        EXPECT_EQ(app_main(c.args, second.steps()), 0);
        const Calls probe = c.path.empty() ? Calls{} : Calls{"probe-port"};
        EXPECT_EQ(second.calls, with_head(with_head({"panic-hook"}, probe),
                                          {"migrate", "remove-tmp", "claim",
                                           "send reveal " + c.path, "drop reveal " + c.path}));
    }
    EXPECT_EQ(take_startup_reveal_path(), std::nullopt);

    // When the claim is Unavailable the start goes on as if it were the first, so the UI still
    // opens.
    Recorder no_lock;
    no_lock.claim = InstanceClaim::Unavailable;
    EXPECT_EQ(app_main({"t"}, no_lock.steps()), 0);
    EXPECT_EQ(no_lock.calls, with_head({"panic-hook"}, app_tail));
}

// is_elevated is asked only when the setting is on, and relaunch_elevated only when not yet
// elevated. A relaunch that worked ends this start before leftovers and ui; a refused one falls
// through to them. The relaunch gets the arguments without the program name "t".
TEST(AppMain, RunAsAdministratorRelaunchesUnlessElevatedOrRefused) {
    struct Case {
        bool elevated, relaunched;
        Calls after_settings;
    } cases[] = {
        {false, true, {"elevated?", "relaunch --x /My Files/a.txt"}},
        {false, false, {"elevated?", "relaunch --x /My Files/a.txt", "leftovers", "ui"}},
        {true, false, {"elevated?", "leftovers", "ui"}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.run_as_admin = true;
        recorder.elevated = c.elevated;
        recorder.relaunched = c.relaunched;
        (void)app_main({"t", "--x", "/My Files/a.txt"}, recorder.steps());
        (void)take_startup_reveal_path();
        EXPECT_EQ(recorder.calls, with_head({"panic-hook", "probe-port", "migrate", "remove-tmp",
                                             "claim", "settings"},
                                            c.after_settings));
    }
}

}  // namespace
}  // namespace tovimar
