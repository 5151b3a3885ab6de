/*
 * Covers three small parts of the settings: which external tools are found on PATH, the version
 * and install texts of the About page, and the uninstall question. Tools are faked as scripts in a
 * temp folder, and the uninstall start is replaced by a counter, so neither test depends on or
 * changes the machine's own installation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/install_record.h"
#include "commands/command_fixture.h"
#include "settings/about_rules.h"
#include "settings/tool_probes.h"
#include "support/scoped_env.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/confirm_answer.h"
#include "workspace/uninstall_question.h"

namespace tovimar {
namespace {

// The temporary stream closes at the end of its statement, so the script is complete before it is
// made executable.
void fake_tool(const testing::TempDir& bin, const std::string& name) {
    const std::string path = bin / name;
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(ToolProbes, EachToolIsFoundByItsOwnRule) {
    testing::TempDataDir data;
    testing::TempDir bin;
    testing::ScopedEnv env;
    // PATH holds only the empty temp folder, so tools installed on the machine can't be found.
    env.set("PATH", bin.path());
    const auto none = probe_tools();
    EXPECT_FALSE(none[2]);  // no pdftoppm, no mutool
    EXPECT_FALSE(none[3]);  // no ffmpeg
    EXPECT_FALSE(none[4]);  // no ssh
    // mutool alone is enough for the slot that was false without pdftoppm and mutool, and fdfind
    // and rg satisfy the first two slots.
    fake_tool(bin, "mutool");
    fake_tool(bin, "ffmpeg");
    fake_tool(bin, "fdfind");
    fake_tool(bin, "rg");
    const auto some = probe_tools();
    EXPECT_TRUE(some[0]);
    EXPECT_TRUE(some[1]);
    EXPECT_TRUE(some[2]);
    EXPECT_TRUE(some[3]);
}

TEST(AboutRules, VersionsHaveThreePartsAndTheInstallLineNamesTheLayout) {
    EXPECT_EQ(displayed_version("0.1"), "0.1.0");
    EXPECT_EQ(displayed_version("0.1.9"), "0.1.9");
    EXPECT_EQ(displayed_version("2"), "2.0.0");
    EXPECT_EQ(displayed_version("1.2.3.4"), "1.2.3");
    EXPECT_EQ(install_line(std::nullopt),
              "No install record (a portable run can auto-write install.json).");
    InstallManifest record;
    record.install_dir = "/opt/tovimar";
    record.layout = InstallLayout::Installed;
    EXPECT_EQ(install_line(record), "Install: /opt/tovimar (registered)");
    record.layout = InstallLayout::Portable;
    EXPECT_EQ(install_line(record), "Install: /opt/tovimar (portable)");
    EXPECT_EQ(credit_link_text(kCredits[0]), "sxyazi/yazi");
}

TEST(UninstallQuestion, NoLeavesEverythingAndYesStartsTheUninstall) {
    int started = 0;
    // The callback holds a reference to the local counter, so it is cleared at the end of the test
    // before the counter goes.
    set_uninstall_start([&] { ++started; });
    testing::CommandFixture f;
    WorkspaceState& state = f.state;
    ask_uninstall(state);
    ASSERT_TRUE(state.pending_confirm.has_value());
    EXPECT_EQ(state.pending_confirm->kind, kUninstallConfirm);
    answer_pending_confirm(state, false, note_now());
    EXPECT_EQ(started, 0);
    ask_uninstall(state);
    answer_pending_confirm(state, true, note_now());
    EXPECT_EQ(started, 1);
    set_uninstall_start({});
}

}  // namespace
}  // namespace tovimar
