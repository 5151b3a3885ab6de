/*
 * Covers the remote connection form without a server: how typed texts become a target, which
 * values the form starts from, what is stored as bookmarks or as the last connection, and how the
 * window is opened and placed. The form keeps raw input texts beside the parsed target, and edits
 * flow from the first to the second. Stored data must not contain a password, which is checked by
 * searching the data folder's files. The last test covers the small text helpers of the remote
 * window.
 */
#include "workspace/remote_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_fixture.h"
#include "remote/remote_window_actions.h"
#include "support/scoped_env.h"
#include "workspace/remote_window_steps.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
namespace fs = std::filesystem;

// Every byte of every file below `folder`.
std::string all_bytes_below(const std::string& folder) {
    // Searching the raw bytes of the whole tree finds a leaked password whatever file or format it
    // ended up in.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) all += testing::read_text(entry.path().string());
    }
    return all;
}

// A text that gives no valid port leaves the last good one in place. For " 2222 " the first space
// keeps 22, then come 2, 22, 222 and 2222, and the last space is ignored. The fifth 9 makes 99999,
// above the 65535 a port can hold, so 9999 stays.
TEST(RemoteForm, PortFollowsEveryKeystrokeThatLeavesANumber) {
    const struct Case {
        std::string typed;
        std::vector<uint16_t> ports;  // after each keystroke
    } cases[] = {
        {" 2222 ", {22, 2, 22, 222, 2222, 2222}},
        {"99999", {9, 99, 999, 9999, 9999}},
        {"port", {22, 22, 22, 22}},
    };
    for (const Case& c : cases) {
        RemoteWindowState window;
        window.form.port = 22;
        std::string text;
        for (size_t i = 0; i < c.typed.size(); ++i) {
            text += c.typed[i];
            follow_remote_form_input(window, RemoteFormField::port, text);
            EXPECT_EQ(window.form.port, c.ports[i]) << c.typed << " after " << text;
        }
        // The raw text keeps its spaces and its rejected digits, so the field shows what was typed
        // while the port goes its own way.
        EXPECT_EQ(window.inputs.port, c.typed);
        // Reading all the inputs again must agree with the result of the keystrokes, also where
        // the final text is no valid port.
        read_remote_form_inputs(window);
        EXPECT_EQ(window.form.port, c.ports.back()) << c.typed;
    }
}

TEST(RemoteForm, ReadingDropsTheCredentialOfTheOtherMode) {
    for (const bool password_mode : {false, true}) {
        RemoteWindowState window;
        window.use_password = password_mode;
        follow_remote_form_input(window, RemoteFormField::host, " h ");
        follow_remote_form_input(window, RemoteFormField::key_path, "/k");
        follow_remote_form_input(window, RemoteFormField::password, "secret");
        // The edits themselves drop nothing: switching modes keeps both texts.
        EXPECT_EQ(window.form.key_path, "/k");
        EXPECT_EQ(window.form.password, "secret");
        read_remote_form_inputs(window);
        // The host keeps its spaces here; reading does not trim it.
        EXPECT_EQ(window.form.host, " h ");
        EXPECT_EQ(window.form.password, password_mode ? "secret" : "");
        EXPECT_EQ(window.form.key_path, password_mode ? "" : "/k");
        // Only the form loses the unused credential. The inputs keep both, so a later switch of
        // mode can still read the other one.
        EXPECT_EQ(window.inputs.key_path, "/k");
        EXPECT_EQ(window.inputs.password, "secret");
    }
}

TEST(RemoteForm, StartsFromTheEnvironmentThenTheLastConnection) {
    CommandFixture f;
    {
        testing::ScopedEnv env;
        // USERNAME is removed so that the name has to come from USER, whatever the machine running
        // the test has set.
        env.set("USERNAME", std::nullopt);
        env.set("USER", "carol");
        const auto fresh = new_remote_window_state(f.state.current_settings);
        EXPECT_EQ(fresh->form, (RemoteTarget{"", "carol", "", "", ".", 22}));
        EXPECT_EQ(fresh->new_dir_name, "new_folder");
        EXPECT_EQ(fresh->window.geometry, kRemoteWindowStart);
        EXPECT_EQ(fresh->inputs.port, "22");
    }
    // The password goes in as "pw" and comes back empty: the last connection is remembered without
    // it, while the key path is kept.
    save_last_remote(RemoteTarget{"srv", "dan", "pw", "/id", "/home/dan", 2200});
    const auto resumed = new_remote_window_state(f.state.current_settings);
    EXPECT_EQ(resumed->form, (RemoteTarget{"srv", "dan", "", "/id", "/home/dan", 2200}));
    EXPECT_EQ(resumed->inputs.remote_path, "/home/dan");
}

TEST(RemoteForm, BookmarksGoFirstWithoutDuplicatesAndNeverHoldThePassword) {
    CommandFixture f;
    RemoteWindowState& window = remote_window(f.state);
    // Without a host there is nothing to build a "user@host:path" label from, so the label falls
    // back to "bookmark".
    window.form = RemoteTarget{"", "u", "hunter2-secret", "", ".", 22};
    save_remote_bookmark(window);
    EXPECT_EQ(window.status, "bookmark saved");
    ASSERT_EQ(window.bookmarks.size(), 1u);
    EXPECT_EQ(window.bookmarks[0].label, "bookmark");
    // Together with the first bookmark this makes 26 saves, more than the 20 that are kept. New
    // ones go to the front, so the oldest fall off the end.
    for (int i = 0; i < 25; ++i) {
        window.form = RemoteTarget{"h" + std::to_string(i), "u", "hunter2-secret", "", "/p", 22};
        save_remote_bookmark(window);
    }
    window.form = RemoteTarget{"h3", "u", "hunter2-secret", "/key", "/p", 2022};
    save_remote_bookmark(window);
    ASSERT_EQ(window.bookmarks.size(), 20u);
    EXPECT_EQ(window.bookmarks[0].label, "u@h3:/p");
    EXPECT_EQ(window.bookmarks[0].port, 2022);
    EXPECT_EQ(std::count_if(window.bookmarks.begin(), window.bookmarks.end(),
                            [](const RemoteBookmark& b) { return b.host == "h3"; }),
              1);
    // The list on disk has to match the one in memory in content and order.
    EXPECT_EQ(load_remote_bookmarks(), window.bookmarks);

    // Loading a bookmark keeps the typed password; its cross deletes without loading.
    window.form.password = "typed-pw-9";
    load_remote_bookmark(window, 1);
    EXPECT_EQ(window.form.host, window.bookmarks[1].host);
    EXPECT_EQ(window.form.password, "typed-pw-9");
    EXPECT_EQ(window.status, "loaded bookmark: " + window.bookmarks[1].label);
    delete_remote_bookmark(window, 0);
    EXPECT_EQ(window.status, "bookmark deleted");
    EXPECT_EQ(load_remote_bookmarks().size(), 19u);
    // Index 99 is far past the 19 bookmarks left; the call has to cope with it and leaves the
    // message as it was.
    delete_remote_bookmark(window, 99);
    EXPECT_EQ(window.status, "bookmark deleted");

    // Closing the window and saving the last connection both write files, so they come before the
    // search. By now the form holds "typed-pw-9", which gives that password its chance to leak as
    // well.
    close_remote_window(f.state);
    save_last_remote(window.form);
    EXPECT_EQ(all_bytes_below(f.data.data()).find("hunter2-secret"), std::string::npos);
    EXPECT_EQ(all_bytes_below(f.data.data()).find("typed-pw-9"), std::string::npos);
}

TEST(RemoteForm, AnSftpRequestForAnotherUserClearsThePasswordAndKey) {
    CommandFixture f;
    RemoteWindowState& window = remote_window(f.state);
    window.form = RemoteTarget{"h", "bob", "pw", "/k", "/", 22};
    // Same host and same user: only the path changes, and the credentials stay.
    open_remote_request(f.state, "sftp://bob@h/srv");
    EXPECT_EQ(window.form, (RemoteTarget{"h", "bob", "pw", "/k", "/srv", 22}));
    // Credentials belong to one user, so bob's password and key must not be offered for alice.
    open_remote_request(f.state, "sftp://alice@h/srv");
    EXPECT_EQ(window.form, (RemoteTarget{"h", "alice", "", "", "/srv", 22}));
    const auto* shown = std::get_if<RemoteFolderSource>(&f.pane().location.source);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->target, window.form);
}

TEST(RemoteForm, OpeningClampsTheTitleBarIntoTheWindowAndClosesTheSettings) {
    CommandFixture f;
    f.state.settings_open = true;
    f.state.palette_open = true;
    // The far corner is pulled back to 1440 - 120 = 1320 and 900 - 40 = 860, which leaves a piece
    // of the title bar to grab. Negative positions become 0, and the size does not change.
    remote_window(f.state).window.geometry = {1500, 990, 820, 600};
    open_remote_connect_overlay(f.state, 1440, 900);
    EXPECT_TRUE(f.state.remote_form_open);
    EXPECT_FALSE(f.state.settings_open || f.state.palette_open);
    EXPECT_EQ(remote_window(f.state).window.geometry, (FloatGeom{1320, 860, 820, 600}));
    remote_window(f.state).window.geometry = {-5, -7, 820, 600};
    open_remote_connect_overlay(f.state, 1440, 900);
    EXPECT_EQ(remote_window(f.state).window.geometry, (FloatGeom{0, 0, 820, 600}));
}

TEST(RemoteWindowTexts, BatchCommandsSummariesSizesAndDrafts) {
    EXPECT_TRUE(sftp_batch_commands(" ; ;").empty());
    // Pieces are trimmed and empty ones dropped. The leading dash has to survive, because it tells
    // sftp to carry on if that command fails.
    EXPECT_EQ(sftp_batch_commands(" mkdir x ;; -rm y;"),
              (std::vector<std::string>{"mkdir x", "-rm y"}));
    EXPECT_EQ(sftp_batch_summary("  \n"), "done");
    EXPECT_EQ(sftp_batch_summary("sftp> mkdir x\nsftp> ls\nlast line\n"), "last line");
    // The summary is the last line with text, cut to 80 characters; blank output gives "done".
    EXPECT_EQ(sftp_batch_summary("x\n" + std::string(100, 'a')), std::string(80, 'a'));
    EXPECT_EQ(sftp_batch_summary(std::string(100, 'a') + "ü"), std::string(80, 'a'));
    // Kilobytes start at exactly 1024 and are shown without decimals. 1572864 / 1048576 gives "1.5
    // MB", and megabytes are the largest unit, so 5 GiB reads "5120.0 MB". Folders show no size.
    const struct {
        uint64_t size;
        bool dir;
        const char* text;
    } sizes[] = {{1023, false, "1023 B"}, {1024, false, "1 KB"}, {1'572'864, false, "1.5 MB"},
                 {5'368'709'120, false, "5120.0 MB"}, {4096, true, ""}};
    for (const auto& s : sizes) {
        RemoteEntry entry;
        entry.size = s.size;
        entry.is_dir = s.dir;
        EXPECT_EQ(remote_size_text(entry), s.text);
    }
    // The draft uses only the last part of the path, or the whole text if it has no slash.
    EXPECT_EQ(default_rename_draft("/srv/a.txt"), "a.txt_renamed");
    EXPECT_EQ(default_rename_draft("plain"), "plain_renamed");
}

}  // namespace
}  // namespace tovimar
