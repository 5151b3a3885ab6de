#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "command_fixture.h"
#include "commands/opener_commands.h"
#include "commands/run_command_commands.h"
#include "support/desktop_home.h"
#include "support/hang_guard.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::DesktopHome;

// Enter on a file reaches the workspace's opening road, as the running window wires it.
struct OpeningFixture {
    DesktopHome home;
    CommandFixture f;
    OpeningFixture() {
        f.pane().hooks.open_with_system = [this](OpenWithSystemRequest request) {
            open_file_with_openers(f.state, request.path);
        };
    }
    std::string record(const std::string& name) const { return home.root / name; }
    // Enter on the item, then the status line once every launch has reported all it will.
    std::string enter_on(const std::string& name) {
        f.point_at(name);
        f.act(Action::OpenSelected);
        while (f.state.command_runs.pending()) {
            take_command_runs(f.state);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return f.status();
    }
};

// The first rule serving the file wins, else the desktop's default application; each gets the
// exact path as one argument. "opened" is said only once the program started; every failure
// says why, also one the launcher reports after it started.
TEST(OpenFile, EnterOpensThroughRulesThenTheDefaultAndSaysWhatHappened) {
    testing::HangGuard guard;
    struct Case {
        const char* what;
        const char* name;
        std::function<void(OpeningFixture&)> setup;
        std::string status;  // "{p}" stands for the file's path, "{missing}" for a lost program
        const char* recorded_by;  // the record that must hold the path; none: nothing started
    };
    const Case cases[] = {
        {"default application", "résumé café.txt",
         [](OpeningFixture& o) {
             o.home.default_app("text/plain", o.home.recorder("apps/rec", o.record("app")));
         },
         "opened: {p}", "app"},
        {"an opener rule first", "it's \"notes\" $(x).txt",
         [](OpeningFixture& o) {
             o.home.default_app("text/plain", o.home.recorder("apps/rec", o.record("app")));
             const std::string rule = o.home.recorder("rules/rec", o.record("rule"));
             o.f.state.yazi_config.openers = {{"pdf", "false {}", {"pdf"}},
                                              {"texts", "'" + rule + "' {}", {"txt"}}};
         },
         "opened with opener [texts]", "rule"},
        {"no application", "notes.txt", [](OpeningFixture&) {},
         "open failed: no application for text/plain", nullptr},
        {"a launcher failing later", "notes.txt",
         [](OpeningFixture& o) { o.home.recorder("bin/xdg-open", o.record("xdg"), 3); },
         "open failed: xdg-open failed (3)", "xdg"},
        {"an application that cannot start", "notes.txt",
         [](OpeningFixture& o) { o.home.default_app("text/plain", o.record("not-there")); },
         "open failed: start {missing}: No such file or directory", nullptr},
    };
    for (const Case& c : cases) {
        OpeningFixture o;
        const std::string path = o.f.dir.write(c.name, "hello");
        c.setup(o);
        std::string expected = c.status;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{p}", path},
                                       {"{missing}", o.record("not-there")}}) {
            if (const size_t at = expected.find(from); at != std::string::npos) {
                expected.replace(at, from.size(), to);
            }
        }
        EXPECT_EQ(o.enter_on(c.name), expected) << c.what;
        if (c.recorded_by) {
            EXPECT_EQ(testing::wait_for_file(o.record(c.recorded_by)), "1\n[" + path + "]\n")
                << c.what;
        }
        if (!c.recorded_by || std::string_view(c.recorded_by) != "app") {
            EXPECT_FALSE(std::filesystem::exists(o.record("app"))) << c.what << ": the default ran";
        }
    }
}

// A link that leads nowhere is never handed to a program: the status names where it pointed.
TEST(OpenFile, ADanglingLinkSaysWhereItPointed) {
    testing::HangGuard guard;
    OpeningFixture o;
    o.home.default_app("inode/symlink", o.home.recorder("apps/rec", o.record("app")));
    o.home.recorder("bin/xdg-open", o.record("xdg"));
    ASSERT_EQ(::symlink("gone/away.txt", (o.f.dir / "dangling.txt").c_str()), 0);
    EXPECT_EQ(o.enter_on("dangling.txt"), "broken link: gone/away.txt");
    EXPECT_FALSE(std::filesystem::exists(o.record("app")));
    EXPECT_FALSE(std::filesystem::exists(o.record("xdg")));
}

}  // namespace
}  // namespace tovimar
