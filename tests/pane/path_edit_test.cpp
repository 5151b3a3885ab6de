/*
 * Follows text typed into the path bar from parsing to opening, together with the completions
 * offered on the way. Parsing needs only the text and a base folder and home; submitting runs on a
 * harness pane over a temp folder that also serves as HOME. An edit has to be begun before its
 * text changes, and it ends by a successful submit, a cancel, a lost focus or a chosen completion.
 * Completion requests carry a generation, so answers may come back in any order.
 */
#include "pane/path_edit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "navigation_harness.h"
#include "pane/path_completions.h"
#include "pane/typed_location.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::ScopedEnv;
using testing::TempDir;
using Kind = TypedLocation::Kind;

TEST(TypedLocation, EveryFormOfTypedText) {
    const TypedLocationBase base{"/work/here/", "/home/me"};
    struct Case {
        const char* typed;
        TypedLocation expected;
    };
    // Outer blanks go first. Quotes are taken off around a path, but a quoted address or an empty
    // pair is refused with its quotes in the message. Schemes match in any case, and workspace
    // addresses keep the case as typed. A file address needs a path and either no host or
    // localhost, and its %20 is decoded. "C:" is an ordinary name here, not an address.
    const std::vector<Case> cases{
        {"/usr", {Kind::local_path, "/usr"}},
        {"  '/usr/share'  ", {Kind::local_path, "/usr/share"}},
        {"\"/usr\"", {Kind::local_path, "/usr"}},
        {"file:///tmp/t/a%20b.txt", {Kind::local_path, "/tmp/t/a b.txt"}},
        {"FILE://localhost/tmp", {Kind::local_path, "/tmp"}},
        {"file:/tmp/x", {Kind::local_path, "/tmp/x"}},
        {"file://host/share",
         {Kind::failure, "invalid path: unsupported address (file://host/share)"}},
        {"file://host", {Kind::failure, "invalid path: unsupported address (file://host)"}},
        {"file://", {Kind::failure, "invalid path: unsupported address (file://)"}},
        {" https://x ", {Kind::failure, "invalid path: unsupported address (https://x)"}},
        {"mailto:a", {Kind::failure, "invalid path: unsupported address (mailto:a)"}},
        {"'ftp://h'", {Kind::failure, "invalid path: unsupported address ('ftp://h')"}},
        {"", {Kind::failure, "invalid path: empty"}},
        {"   ", {Kind::failure, "invalid path: empty"}},
        {"''", {Kind::failure, "invalid path: unsupported address ('')"}},
        {"TRASH:", {Kind::workspace, "TRASH:"}},
        {" Sftp://u@h/p ", {Kind::workspace, "Sftp://u@h/p"}},
        {"ssh://h", {Kind::workspace, "ssh://h"}},
        {"archive:///a.zip!/d", {Kind::location, "archive:///a.zip!/d"}},
        {"~", {Kind::local_path, "/home/me"}},
        {"~/x", {Kind::local_path, "/home/me/x"}},
        {"sub", {Kind::local_path, "/work/here/sub"}},
        {"a\\b", {Kind::local_path, "/work/here/a\\b"}},
        {"C:", {Kind::local_path, "/work/here/C:"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_typed_location(c.typed, base), c.expected) << c.typed;
    }
    // Without a local folder a relative text is opened as it is (a name inside an archive).
    EXPECT_EQ(parse_typed_location("inner", TypedLocationBase{}),
              (TypedLocation{Kind::location, "inner"}));
    // Without a home folder "~" is an ordinary name.
    EXPECT_EQ(parse_typed_location("~/x", TypedLocationBase{"/w/", std::nullopt}),
              (TypedLocation{Kind::local_path, "/w/~/x"}));
}

// `dir` has to be declared before `h`, whose initializer reads its path. HOME is set in the body,
// so the harness is built before the change.
struct EditRig {
    TempDir dir;
    ScopedEnv env;
    NavigationHarness h;
    EditRig() : h(dir.path() + "/") {
        env.set("HOME", dir.path());
        std::filesystem::create_directories(dir / "t/Docs");
        std::filesystem::create_directories(dir / "t/sub");
        dir.write("t/a b.txt", "x");
        dir.write("t/data.txt", "x");
    }
};

TEST(SubmitPathBar, OpensWhatTheTextNamesOrKeepsTheEditWithTheReason) {
    EditRig rig;
    MidColumnPanel& pane = rig.h.pane;
    const std::string t = rig.dir / "t";
    // Each call begins a new edit on the same pane, so a step starts in the folder the last one
    // opened.
    const auto submit = [&](const std::string& text) {
        begin_path_edit(pane);
        path_edit_text_changed(pane, text);
        submit_path_bar(pane);
    };

    submit("file://" + t + "/a%20b.txt");
    EXPECT_FALSE(pane.input.path_edit);
    EXPECT_EQ(pane.location.current_location, t + "/");
    ASSERT_TRUE(pane.select.cursor);
    EXPECT_EQ(pane.select.cursor->path, t + "/a b.txt");

    submit("sub");  // relative to the pane's folder
    EXPECT_EQ(pane.location.current_location, t + "/sub/");
    submit("~/t");
    EXPECT_EQ(pane.location.current_location, t + "/");

    // The pane does not open a workspace address itself: it leaves the text as a pending request
    // in the shared state, and the edit counts as done.
    submit("TRASH:");
    EXPECT_FALSE(pane.input.path_edit);
    EXPECT_EQ(rig.h.shared->take_pending_state().pending_request, "TRASH:");

    // On failure the edit stays open so the text can be corrected, and the pane keeps its folder.
    submit(t + "/missing");
    EXPECT_TRUE(pane.input.path_edit);
    EXPECT_EQ(rig.h.status(), "invalid path: does not exist (" + t + "/missing)");
    EXPECT_EQ(pane.location.current_location, t + "/");

    submit("https://x");
    EXPECT_TRUE(pane.input.path_edit);
    EXPECT_EQ(rig.h.status(), "invalid path: unsupported address (https://x)");
    cancel_path_edit(pane);
    EXPECT_FALSE(pane.input.path_edit);
    EXPECT_TRUE(pane.input.path_edit_text.empty());
}

TEST(SubmitPathBar, FocusLostCancelsOnlyOutsideASubmit) {
    EditRig rig;
    MidColumnPanel& pane = rig.h.pane;
    begin_path_edit(pane);
    EXPECT_EQ(pane.input.path_edit_input, pane.location.current_location);
    // Focus can be lost as part of a submit. The flag keeps that from cancelling the edit, which a
    // failed submit still needs.
    pane.input.path_edit_submitting = true;
    path_edit_focus_lost(pane);
    EXPECT_TRUE(pane.input.path_edit);
    pane.input.path_edit_submitting = false;
    path_edit_focus_lost(pane);
    EXPECT_FALSE(pane.input.path_edit);
}

std::vector<std::string> paths_of(const std::vector<PathCompletion>& completions) {
    std::vector<std::string> out;
    // The slash is added here to make `is_dir` visible in the compared strings; completion paths
    // carry none of their own.
    for (const PathCompletion& c : completions) out.push_back(c.path + (c.is_dir ? "/" : ""));
    return out;
}

TEST(PathCompletions, FoldersFirstByBytesTwelveAtMost) {
    TempDir dir;
    const std::string t = dir / "t";
    std::filesystem::create_directories(t + "/Docs");
    std::filesystem::create_directories(t + "/db");
    dir.write("t/data.txt", "x");
    dir.write("t/Äb.txt", "x");
    dir.write("t/other", "x");
    ::symlink((t + "/Docs").c_str(), (t + "/dlink").c_str());
    const TypedLocationBase base{t + "/", std::nullopt};

    // The prefix matches in any case, but the order is by bytes within folders and within files:
    // "Docs" comes before "db" because 'D' is the smaller byte. The link counts as a folder
    // because it points to one.
    EXPECT_EQ(paths_of(path_completions(t + "/D", base)),
              (std::vector<std::string>{t + "/Docs/", t + "/db/", t + "/dlink/", t + "/data.txt"}));
    // Quotes are ignored, and case is matched beyond ASCII: "ä" finds "Äb.txt".
    EXPECT_EQ(paths_of(path_completions("'" + t + "/ä'", base)),
              (std::vector<std::string>{t + "/Äb.txt"}));
    // The typed "./" stays in the result, so a completion continues the text as the user wrote it.
    EXPECT_EQ(paths_of(path_completions("./o", base)), (std::vector<std::string>{t + "/./other"}));
    // A bare word without a slash gets no completions, although a folder of that name exists.
    EXPECT_TRUE(path_completions("Docs", base).empty());
    EXPECT_TRUE(path_completions(t + "/nothing-here/", base).empty());

    // The names run from f100 to f119; of these 20 only the first 12 in order, up to f111, may
    // come back.
    for (int i = 0; i < 20; ++i) dir.write("t/many/f" + std::to_string(100 + i), "x");
    const auto many = path_completions(t + "/many/", base);
    ASSERT_EQ(many.size(), kMaxPathCompletions);
    EXPECT_EQ(many.front().path, t + "/many/f100");
    EXPECT_EQ(many.back().path, t + "/many/f111");
}

TEST(PathCompletions, UnreadableFolderGivesNone) {
    // Permission bits do not stop root, so the listing would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    TempDir dir;
    // The inner folder gives the listing something to find if the lock did not work.
    std::filesystem::create_directories(dir / "locked/in");
    ::chmod((dir / "locked").c_str(), 0);
    // A plain expectation lets the test go on after a failure, so the mode is still restored and
    // the temp folder can be emptied.
    EXPECT_TRUE(path_completions(dir / "locked/", TypedLocationBase{}).empty());
    ::chmod((dir / "locked").c_str(), 0700);
}

TEST(PathCompletions, OnlyTheLatestAnswerOfAnOpenEditIsApplied) {
    EditRig rig;
    MidColumnPanel& pane = rig.h.pane;
    std::vector<PathCompletionRequest> asked;
    // Requests are only collected, which lets the test answer them late or out of order.
    pane.jobs.complete_path = [&](PathCompletionRequest r) { asked.push_back(r); };
    begin_path_edit(pane);
    path_edit_text_changed(pane, rig.dir / "t/D");
    path_edit_text_changed(pane, rig.dir / "t/d");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].base.local_folder, rig.dir.path() + "/");
    const auto answer = [&](const PathCompletionRequest& r) {
        return PathCompletionAnswer{r.pane_id, r.generation, path_completions(r.typed, r.base)};
    };
    EXPECT_TRUE(apply_path_completions(pane, answer(asked[1])));
    EXPECT_EQ(paths_of(pane.input.path_edit_completions),
              (std::vector<std::string>{rig.dir / "t/Docs/", rig.dir / "t/data.txt"}));
    path_edit_text_changed(pane, rig.dir / "t/da");
    // The edit is still open, but the text has changed since this request, so its generation is
    // outdated.
    EXPECT_FALSE(apply_path_completions(pane, answer(asked[1])));  // late
    EXPECT_TRUE(apply_path_completions(pane, answer(asked[2])));
    EXPECT_EQ(pane.input.path_edit_completions.size(), 1u);

    path_edit_text_changed(pane, rig.dir / "t/");
    cancel_path_edit(pane);
    // This is the newest request, yet the cancel came first, so even its answer must not bring a
    // list back.
    EXPECT_FALSE(apply_path_completions(pane, answer(asked.back())));
    EXPECT_TRUE(pane.input.path_edit_completions.empty());
}

TEST(PathCompletions, ARowOpensItsPathAndEndsTheEdit) {
    EditRig rig;
    MidColumnPanel& pane = rig.h.pane;
    begin_path_edit(pane);
    open_path_completion(pane, rig.dir / "t/Docs");
    EXPECT_FALSE(pane.input.path_edit);
    // If the flag stayed set, later edits would no longer be cancelled when the focus is lost.
    EXPECT_FALSE(pane.input.path_edit_submitting);
    EXPECT_EQ(pane.location.current_location, rig.dir / "t/Docs/");
}

}  // namespace
}  // namespace tovimar
