// A remote pane's keys and pastes change the real server (a test sshd); the jobs run inline here.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "command_fixture.h"
#include "commands/file_commands.h"
#include "pane/inline_rename.h"
#include "pane/pane_results.h"
#include "platform/process.h"
#include "remote/remote_listing.h"
#include "support/sshd_fixture.h"
#include "workspace/clipboard_paste.h"
#include "workspace/confirm_answer.h"
#include "workspace/remote_downloads.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::TempDir;
namespace fs = std::filesystem;

// Lists the direct children only, as a set, because directory order is unspecified. A missing
// folder throws.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The pane's listings and changes run on the calling thread.
void run_jobs_inline(MidColumnPanel& pane) {
    // The lambda keeps a reference to the pane, so the pane has to outlive its jobs. The result
    // carries back the request's pane id, generation and task, which tie it to the listing that
    // was asked for.
    pane.jobs.list_remote = [&pane](RemoteListingRequest request) {
        RemoteListingResult result{request.pane_id, request.generation, request.task};
        result.rows = remote_job_list(request.target);
        apply_remote_listing(pane, std::move(result));
    };
    // Runs the change and applies its outcome before returning, so a test can check the server
    // right after the call.
    pane.jobs.remote_op = [&pane](RemoteOpRequest request) {
        apply_remote_op_result(pane, request.job());
    };
}

// The server's folders are also reachable as ordinary local paths, so the tests act through the
// pane and check the result with plain file calls.
class RemotePaneChanges : public testing::SshServerTest {
protected:
    // The inline jobs must be in place before the pane opens, because opening already asks for a
    // listing. That is why loading is over as soon as the call returns.
    void open_remote(CommandFixture& f, const std::string& folder) const {
        run_jobs_inline(f.pane());
        open_remote_in_pane(f.pane(), server().key_target(folder));
        ASSERT_FALSE(f.pane().work.remote_loading);
    }
    // Picks from the rows already listed. A name the pane has not listed selects nothing, so a
    // file added behind its back needs a refresh first.
    void select_remote(CommandFixture& f, const std::string& name) const {
        for (const RemoteEntry& row : f.pane().listing.remote_rows) {
            if (row.name == name) f.pane().select.selection.push_back({row.path, row.is_dir});
        }
    }
    // Places a file in the server's folder without going through the pane, and returns its full
    // path.
    std::string put(const std::string& folder, const std::string& name) const {
        TempDir writer;
        const std::string path = folder + "/" + name;
        fs::copy_file(writer.write("f", "content of " + name), path);
        ProcessSpec chown;
        // "user:" with nothing after the colon also sets the group, to that user's login group.
        // The copy belongs to the account running the test until then.
        chown.argv = {"chown", server().user() + ":", path};
        EXPECT_EQ(run_process(chown)->exit_code, 0);
        return path;
    }
};

TEST_F(RemotePaneChanges, NewFolderRenameAndDeleteActOnTheServer) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("keys");
    open_remote(f, folder);

    create_new_entry(f.state, NewEntryKind::folder, note_now());
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"New folder"}));
    EXPECT_FALSE(fs::exists(f.dir / "New folder"));  // nothing local named like it
    EXPECT_EQ(f.pane().listing.remote_rows.size(), 1u);
    // Run inline, the listing ends before the job's message is shown.
    EXPECT_EQ(f.state.pane_selection->status_text, "created remote directory New folder");

    // The rename target is the full remote path, while the text typed is only the new name.
    begin_inline_rename(f.pane(), folder + "/New folder");
    f.pane().rename.text = "made";
    commit_inline_rename(f.pane());
    EXPECT_FALSE(f.pane().rename.target);
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"made"}));

    put(folder, "b.txt");
    // b.txt was put there directly, so the pane has to list the folder again before it can be
    // selected.
    refresh_pane(f.pane());
    select_remote(f, "made");
    select_remote(f, "b.txt");
    // On a remote pane the key asks for a permanent delete rather than a move to a trash.
    confirm_recycle_selection(f.state, note_now());  // the Delete key
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->kind, "permanent_delete");
    f.state.purge_acknowledged = true;
    confirm_take_yes(f.state, note_now());
    // One folder and one file were selected, so a single yes removes both kinds.
    EXPECT_TRUE(names_in(folder).empty());
    EXPECT_TRUE(f.pane().select.selection.empty());
    EXPECT_EQ(f.pane().listing.remote_rows.size(), 0u);
}

// Three files are called x: in the asked folder, in the folder the pane shows later, and on the
// local disk. Only the first may go, so the yes has to use what was recorded with the question and
// not the pane's present place.
TEST_F(RemotePaneChanges, YesDeletesTheAskedItemsOnTheAskedHostOnly) {
    CommandFixture f;
    const std::string asked = server().make_remote_folder("asked");
    const std::string other = server().make_remote_folder("other");
    put(asked, "x");
    put(other, "x");
    const std::string local_twin = f.dir.write("x", "local");
    open_remote(f, asked);
    select_remote(f, "x");
    confirm_recycle_selection(f.state, note_now());
    ASSERT_TRUE(f.state.pending_confirm);
    // The pane moves on while the question is open.
    open_remote_in_pane(f.pane(), server().key_target(other));
    f.state.purge_acknowledged = true;
    confirm_take_yes(f.state, note_now());
    EXPECT_TRUE(names_in(asked).empty());
    EXPECT_EQ(names_in(other), (std::set<std::string>{"x"}));
    EXPECT_TRUE(fs::exists(local_twin));
}

TEST_F(RemotePaneChanges, PastesUploadAndDownloadNumberingTakenNames) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("paste");
    TempDir local;
    f.state.paste.clipboard =
        ClipboardStaging{false, {local.write("up one.txt", "1"), local.write("up2", "2")}};
    open_remote(f, folder);
    paste_from_system_clipboard(f.state, false, note_now());
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"up one.txt", "up2"}));
    EXPECT_EQ(f.state.pane_selection->status_text, "uploaded 2 items to remote");
    EXPECT_EQ(f.pane().listing.remote_rows.size(), 2u);

    // With the local clipboard gone, the staged remote files are what the next paste takes.
    f.state.paste.clipboard.reset();
    f.state.paste.remote = RemoteStaging{server().key_target(folder),
                                         {folder + "/up one.txt", folder + "/up2"}};
    // Pasting remote files into a remote pane downloads nothing.
    paste_from_system_clipboard(f.state, false, note_now());
    // The active pane still shows the server, so the paste is refused before any download starts.
    EXPECT_EQ(f.status(), "select a local folder pane first");
    EXPECT_TRUE(f.state.paste_jobs.remote_downloads.empty());

    const PanePtr other = f.shell().pane_entity_by_id("mid-right");
    ASSERT_TRUE(other);
    navigate_pane(*other, local.path());
    // The paste goes to the active pane, so the local folder has to be opened in the second pane
    // and that pane made active.
    f.state.pane_selection->active_pane_id = "mid-right";
    paste_from_system_clipboard(f.state, false, note_now());
    EXPECT_EQ(f.status(), "downloading 2 remote files...");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polling returns true while downloads run. If the 60 seconds pass first, the loop just ends
    // and the status check below fails.
    while (poll_remote_downloads(f.state, note_now()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(f.status(), "downloaded 2 remote files");
    // The upload sources still lie in this folder, so both names are taken. The number goes before
    // the extension, as in "up one (1).txt", or at the end where there is none, as in "up2 (1)".
    EXPECT_EQ(names_in(local.path()),
              (std::set<std::string>{"up one.txt", "up one (1).txt", "up2", "up2 (1)"}));
    EXPECT_EQ(testing::read_text(local / "up one (1).txt"), "1");
}

}  // namespace
}  // namespace tovimar
