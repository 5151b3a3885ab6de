// The remote window's actions against a real server (a test sshd): their statuses in order, with
// the remote work on the window's worker.

#include "workspace/remote_window_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "commands/command_fixture.h"
#include "data/app_settings.h"
#include "platform/process.h"
#include "support/sshd_fixture.h"
#include "workspace/confirm_answer.h"
#include "workspace/remote_form.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
namespace fs = std::filesystem;

// The tests share a pattern: start an action, which leaves its remote work to the worker, then
// call settle to apply the results on the test's own thread. Until then the window shows only what
// the action set directly. Files are prepared and checked straight on the local disk, since the
// server runs on this machine.
class RemoteWindowSteps : public testing::SshServerTest {
protected:
    // Applies the worker's updates one at a time until it is idle; the statuses in order.
    static std::vector<std::string> settle(WorkspaceState& state) {
        std::vector<std::string> statuses;
        RemoteWindowState& window = remote_window(state);
        // Keeps a stuck worker from hanging the run. After 90 seconds settle returns what it has,
        // and the caller's checks on the statuses fail.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        // Ending on busy() relies on the worker staying busy while updates wait to be taken;
        // otherwise the last ones would be lost.
        while (window.worker->busy() && std::chrono::steady_clock::now() < deadline) {
            for (const RemoteWindowUpdate& update : window.worker->take_updates()) {
                update(state, note_now());
                // Equal statuses in a row count once, so an update that changes only rows or
                // selection adds nothing to the list.
                if (statuses.empty() || statuses.back() != window.status) {
                    statuses.push_back(window.status);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return statuses;
    }
    // Replaces the form with the key login for the folder and waits for the result. It does not
    // check that the login worked, so a test that depends on this looks at window.connected
    // itself.
    RemoteWindowState& connect(CommandFixture& f, const std::string& folder) const {
        RemoteWindowState& window = remote_window(f.state);
        window.form = server().key_target(folder);
        connect_remote(f.state);
        settle(f.state);
        return window;
    }
    // The file's content is its own name. It is written in a temporary folder and copied in.
    void put(const std::string& folder, const std::string& name) const {
        testing::TempDir writer;
        fs::copy_file(writer.write("f", name), folder + "/" + name);
        ProcessSpec chown;
        // Ownership goes to the server's login user, and -R includes the folder itself. Without
        // that the user could be refused when it renames or deletes entries there.
        chown.argv = {"chown", "-R", server().user() + ":", folder};
        EXPECT_EQ(run_process(chown)->exit_code, 0);
    }
    std::string connected_text(const std::string& folder, size_t n) const {
        return "connected " + server().user() + "@127.0.0.1:" + std::to_string(server().port()) +
               " - " + std::to_string(n) + (n == 1 ? " item" : " items");
    }
};

TEST_F(RemoteWindowSteps, ConnectRefreshAndAFailedRefreshThatKeepsTheRows) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("win");
    put(folder, "a.txt");
    RemoteWindowState& window = remote_window(f.state);
    window.form = server().key_target(folder);
    // A host of spaces counts as missing. The check comes before any work is queued, so the worker
    // stays idle.
    window.form.host = "  ";
    connect_remote(f.state);
    EXPECT_EQ(window.status, "enter the host");
    EXPECT_FALSE(window.worker->busy());

    window.form = server().key_target(folder);
    connect_remote(f.state);
    EXPECT_EQ(settle(f.state), (std::vector<std::string>{"connecting...", connected_text(folder, 1)}));
    EXPECT_TRUE(window.connected);
    ASSERT_EQ(window.entries.size(), 1u);
    // A connect that succeeds also stores the target, ready for the next start of the form.
    EXPECT_EQ(load_last_remote()->remote_path, folder);

    // The server answers but the folder is not there. That is a failed listing and not a lost
    // connection, so the window stays connected and keeps the old rows.
    window.form.remote_path = folder + "/missing";
    refresh_remote_listing(f.state);
    const std::vector<std::string> failed = settle(f.state);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].starts_with("ssh failed (")) << failed[0];
    EXPECT_TRUE(window.connected);
    EXPECT_EQ(window.entries.size(), 1u);

    // At the root there is nowhere further up, so the path stays "/".
    window.form.remote_path = "/";
    remote_go_up(f.state);
    EXPECT_EQ(window.form.remote_path, "/");
    EXPECT_EQ(window.inputs.remote_path, "/");
    // The login folder "." has no parent that can be read from its text, so going up leads to the
    // root.
    window.form.remote_path = ".";
    remote_go_up(f.state);
    EXPECT_EQ(window.form.remote_path, "/");
    // Only the start is compared, because the number of entries in the root differs between
    // machines.
    EXPECT_EQ(settle(f.state).back().substr(0, 4), "/ - ");

    disconnect_remote(f.state);
    EXPECT_EQ(window.status, "disconnected");
    EXPECT_FALSE(window.connected);
    EXPECT_TRUE(window.entries.empty());
    // Lets the worker finish whatever the disconnect left on it before the fixture is destroyed.
    settle(f.state);
}

TEST_F(RemoteWindowSteps, RenameNewDirDeleteAfterTheQuestionAndBatch) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("acts");
    put(folder, "a.txt");
    RemoteWindowState& window = connect(f, folder);

    remote_rename_selected(f.state);
    EXPECT_EQ(window.status, "no remote item selected");
    select_remote_row(f.state, folder + "/a.txt");
    // No new name was typed, so the default draft "a.txt_renamed" is used. A fresh listing
    // follows, which is the second status.
    remote_rename_selected(f.state);
    EXPECT_EQ(settle(f.state),
              (std::vector<std::string>{"renamed -> a.txt_renamed", folder + " - 1 item"}));
    EXPECT_TRUE(fs::exists(folder + "/a.txt_renamed"));
    EXPECT_TRUE(window.rename_draft.empty());

    // Uses the form's starting name, "new_folder".
    remote_new_dir(f.state);
    EXPECT_EQ(settle(f.state),
              (std::vector<std::string>{"creating directory...", "created directory new_folder",
                                        folder + " - 2 items"}));
    // A file inside makes the folder non-empty, so deleting it has to be recursive.
    put(folder + "/new_folder", "inner");

    select_remote_row(f.state, folder + "/new_folder");
    // This only raises the question and holds the delete in pending_confirm. The work starts with
    // confirm_take_yes below, after the acknowledgement is set.
    remote_delete_selected(f.state);
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_TRUE(fs::exists(folder + "/new_folder/inner"));  // nothing before Yes
    f.state.purge_acknowledged = true;
    confirm_take_yes(f.state, note_now());
    EXPECT_EQ(settle(f.state),
              (std::vector<std::string>{"deleting...", "deleted " + folder + "/new_folder",
                                        folder + " - 1 item"}));
    EXPECT_FALSE(fs::exists(folder + "/new_folder"));
    // The selected row no longer exists, so the selection must go too; otherwise the next action
    // would use a dead path.
    EXPECT_FALSE(window.selected);

    // Nothing but separators leaves no commands, so no batch is started.
    window.inputs.batch = " ; ;";
    run_remote_batch(f.state);
    EXPECT_EQ(window.status, "enter sftp commands (separated by ;)");
    // The batch starts in the login folder.
    window.inputs.batch = "mkdir '" + folder + "/made' ; -rm nothing-here";
    // The rm fails because there is no such file, but its leading dash lets the batch end as done.
    run_remote_batch(f.state);
    const std::vector<std::string> batch = settle(f.state);
    ASSERT_EQ(batch.size(), 3u) << ::testing::PrintToString(batch);
    EXPECT_EQ(batch[0], "running batch...");
    // The rest of this status comes from sftp's own output, so only the prefix is fixed.
    EXPECT_TRUE(batch[1].starts_with("batch done: ")) << batch[1];
    EXPECT_TRUE(fs::is_directory(folder + "/made"));
    // The commands go through a file named after the process id, which must be removed once the
    // batch has ended.
    EXPECT_FALSE(fs::exists(f.data / ("cache/remote/batch-" + std::to_string(::getpid()) + ".txt")));
}

TEST_F(RemoteWindowSteps, TransfersGoThroughLocalPanesOnlyAsTasks) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("moves");
    put(folder, "b.txt");
    RemoteWindowState& window = connect(f, folder);
    select_remote_row(f.state, folder + "/b.txt");
    // A local file of the same name is put in the way, so the download has to pick "b (1).txt" and
    // leave "mine" alone. The refresh lets the pane see the file first.
    f.dir.write("b.txt", "mine");
    refresh_pane(f.pane());
    remote_download_selected(f.state);
    const std::vector<std::string> down = settle(f.state);
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down.front(), "downloaded -> " + f.dir / "b (1).txt");
    EXPECT_EQ(f.status(), "remote download done: " + f.dir / "b (1).txt");
    EXPECT_EQ(f.state.activity.tasks().back().title, "scp <- " + folder + "/b.txt");

    // Now the local "b.txt" is sent to a folder that already has one. An upload does not pick a
    // new name as the download did: it fails.
    f.point_at("b.txt");
    remote_upload_selected(f.state);
    settle(f.state);
    EXPECT_EQ(f.state.activity.tasks().back().kind_label, "Upload");
    // The name is taken on the server: the failure is said as it is, with no word of
    // credentials, and the connection stands.
    EXPECT_TRUE(window.status.starts_with("target already exists: ")) << window.status;
    EXPECT_EQ(window.status.find("authentication"), std::string::npos) << window.status;
    EXPECT_EQ(window.failed_status, window.status);
    EXPECT_TRUE(window.connected);

    // A remote pane is no download destination.
    open_remote_in_pane(f.pane(), server().key_target(folder));
    // Refused before any work is queued, so the worker stays idle.
    remote_download_selected(f.state);
    EXPECT_EQ(window.status, "select a local folder pane first");
    EXPECT_FALSE(window.worker->busy());
}

// A pane whose server asked for a password: the window opens on the pane's connection in
// password mode, and a Connect that logs in lists the folder in that pane and closes.
TEST_F(RemoteWindowSteps, APasswordAskedForAPaneIsUsedThere) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("asked");
    put(folder, "a.txt");
    // Without its key path this target has no way to log in, like a pane whose server wants a
    // password.
    RemoteTarget bare = server().key_target(folder);
    bare.key_path.clear();
    open_remote_in_pane(f.pane(), bare);
    const std::string pane_id = f.pane().id;
    ask_remote_password(f.state, pane_id, 1440, 900);
    RemoteWindowState& window = remote_window(f.state);
    EXPECT_TRUE(f.state.remote_form_open);
    EXPECT_TRUE(window.use_password);
    EXPECT_EQ(window.form.host, bare.host);
    EXPECT_EQ(window.form.port, bare.port);
    EXPECT_EQ(window.form.remote_path, folder);
    EXPECT_EQ(window.inputs.port, std::to_string(bare.port));
    EXPECT_EQ(window.status, server().user() + "@127.0.0.1 asks for a password: enter it and click Connect");
    // This pane id is what makes the next successful connect list its folder in that pane and
    // close the window.
    EXPECT_EQ(window.password_for_pane, pane_id);

    // The key stands in for the typed password: the login is what counts.
    window.form = server().key_target(folder);
    connect_remote(f.state);
    settle(f.state);
    EXPECT_TRUE(window.connected);
    EXPECT_FALSE(f.state.remote_form_open);
    // Cleared after use, so that a later connect from the form is not sent to this pane again.
    EXPECT_FALSE(window.password_for_pane.has_value());
    const auto* shown = std::get_if<RemoteFolderSource>(&f.pane().location.source);
    ASSERT_TRUE(shown);
    // The pane gets the full target with the credentials that worked, not the bare one it started
    // with.
    EXPECT_EQ(shown->target, window.form);
}

TEST_F(RemoteWindowSteps, OpenInPaneCopiesThePasswordAndCloseStoresTheGeometry) {
    CommandFixture f;
    RemoteWindowState& window = remote_window(f.state);
    open_remote_connect_overlay(f.state, 1440, 900);
    window.form = RemoteTarget{"h", "u", "pw", "", "/srv", 2222};
    // Hands the typed target to the pane without connecting in this window first; the host "h"
    // does not have to exist.
    remote_open_in_pane(f.state);
    const auto* shown = std::get_if<RemoteFolderSource>(&f.pane().location.source);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->target, window.form);
    EXPECT_FALSE(f.state.remote_form_open);
    // Leaving through the pane closes the form but stores no geometry. The second half shows that
    // close_remote_window does.
    EXPECT_FALSE(load_app_settings().remote_float);

    open_remote_connect_overlay(f.state, 1440, 900);
    window.window.geometry = {30, 40, 700, 500};
    close_remote_window(f.state);
    EXPECT_FALSE(f.state.remote_form_open);
    EXPECT_EQ(load_app_settings().remote_float, (FloatGeom{30, 40, 700, 500}));
}

// A refresh that cannot reach the server any more ends the connected state with its reason;
// Connect clears it again. A refused login is no lost connection.
TEST_F(RemoteWindowSteps, ALostServerDisconnectsWithItsReason) {
    CommandFixture f;
    const std::string folder = server().make_remote_folder("lost");
    RemoteWindowState& window = connect(f, folder);
    ASSERT_TRUE(window.connected);
    // Kept so that the same target can be reached again after the port has been spoiled.
    const uint16_t port = window.form.port;
    window.form.port = 1;  // nothing listens there
    refresh_remote_listing(f.state);
    settle(f.state);
    EXPECT_FALSE(window.connected);
    // The text before the ending comes from the ssh client and can vary, so only the reason at the
    // end is compared.
    EXPECT_TRUE(window.disconnect_reason.ends_with("Connection refused")) << window.disconnect_reason;
    EXPECT_EQ(window.failed_status, window.status);
    // A closed port has nothing to do with the login, so the message must not send the user to
    // check credentials.
    EXPECT_EQ(window.status.find("credential"), std::string::npos);

    window.form.port = port;
    connect_remote(f.state);
    settle(f.state);
    EXPECT_TRUE(window.connected);
    EXPECT_TRUE(window.disconnect_reason.empty());

    // Ends the good connection first, so the refused login below starts from a disconnected window
    // with no reason set.
    disconnect_remote(f.state);
    settle(f.state);
    window.form = server().password_target(folder);
    window.form.password = "wrong";
    connect_remote(f.state);
    settle(f.state);
    EXPECT_FALSE(window.connected);
    // The refusal is reported in the status alone. disconnect_reason stays empty because no
    // connection existed that could be lost.
    EXPECT_TRUE(window.disconnect_reason.empty()) << window.disconnect_reason;
    EXPECT_NE(window.status.find("Permission denied"), std::string::npos) << window.status;
}

TEST_F(RemoteWindowSteps, AServerThatNeverAnswersFailsTheConnectWithinTheLimit) {
    CommandFixture f;
    RemoteWindowState& window = remote_window(f.state);
    window.form = server().key_target(".");
    // Connects through a relay that stays silent, so only a time limit can end the attempt. That
    // limit has to be shorter than the 90 seconds settle waits.
    window.form.port = server().start_relay("mute");
    connect_remote(f.state);
    // The action returned at once; its progress text comes before its end.
    EXPECT_TRUE(window.worker->busy());
    const std::vector<std::string> statuses = settle(f.state);
    // The client's own connection limit or the listing's, whichever ends it first.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], "connecting...");
    // 255 is the exit code ssh uses for its own errors, as opposed to those of the remote command.
    // Either ending is accepted because the two limits race each other.
    EXPECT_TRUE(statuses[1] == "remote directory listing timed out" ||
                statuses[1].starts_with("ssh failed (exit code: 255): "))
        << statuses[1];
    EXPECT_FALSE(window.connected);
    EXPECT_TRUE(window.entries.empty());
}

}  // namespace
}  // namespace tovimar
