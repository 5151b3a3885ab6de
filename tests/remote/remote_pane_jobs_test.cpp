#include "remote/remote_pane_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <stdexcept>

#include "data/channel.h"
#include "platform/process.h"
#include "remote/remote_job_thread.h"
#include "support/sshd_fixture.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::names_in;
using testing::TempDir;
namespace fs = std::filesystem;

std::string message_of(const RemoteOpResult& result) {
    if (const auto* done = std::get_if<RemoteOpSuccess>(&result)) return "ok: " + done->message;
    return "failed: " + std::get<RemoteOpFailure>(result).error;
}

class RemotePaneJobs : public testing::SshServerTest {
protected:
    void chown_to_user(const std::string& path) const {
        ProcessSpec chown;
        chown.argv = {"chown", "-R", server().user() + ":", path};
        ASSERT_EQ(run_process(chown)->exit_code, 0);
    }
    std::string put(const std::string& folder, const std::string& name) const {
        TempDir writer;
        const std::string path = folder + "/" + name;
        fs::copy_file(writer.write("f", "content of " + name), path);
        chown_to_user(path);
        return path;
    }
};

TEST_F(RemotePaneJobs, DeletesEveryItemAndReportsOnlyTheOneThatFailed) {
    const std::string folder = server().make_remote_folder("del");
    const std::string file = put(folder, "a.txt");
    const std::string full = folder + "/full";
    ASSERT_EQ(::mkdir(full.c_str(), 0755), 0);
    put(full, "inside");
    chown_to_user(full);
    // A root-owned folder: its file cannot be removed by the test user.
    const std::string locked = folder + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    TempDir writer;
    fs::copy_file(writer.write("k", "kept"), locked + "/keep");

    const RemoteOpResult result = remote_job_delete(
        server().key_target(folder),
        {{file, false}, {locked + "/keep", false}, {full, true}});
    const std::string text = message_of(result);
    EXPECT_TRUE(text.starts_with("failed: " + locked + "/keep: ")) << text;
    EXPECT_EQ(text.find("; "), std::string::npos) << text;
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"locked"}));
    EXPECT_TRUE(fs::exists(locked + "/keep"));

    const std::string again = server().make_remote_folder("del2");
    put(again, "b");
    EXPECT_EQ(message_of(remote_job_delete(server().key_target(again), {{again + "/b", false}})),
              "ok: permanently deleted 1 remote item (no remote recycle bin)");
}

TEST_F(RemotePaneJobs, UploadsEachFileAndJoinsTheFailures) {
    const std::string folder = server().make_remote_folder("up");
    TempDir local;
    const RemoteTarget target = server().password_target(folder);
    EXPECT_EQ(message_of(remote_job_upload(
                  target, {local.write("one.txt", "1"), local.write("two words", "2")}, folder)),
              "ok: uploaded 2 items to remote");
    EXPECT_EQ(testing::read_text(folder + "/two words"), "2");

    const RemoteOpResult failed =
        remote_job_upload(target, {local / "missing-1", local / "missing-2"}, folder);
    const std::string text = message_of(failed);
    const size_t join = text.find("; " + local / "missing-2" + ": ");
    EXPECT_TRUE(text.starts_with("failed: " + local / "missing-1" + ": ")) << text;
    EXPECT_NE(join, std::string::npos) << text;
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"one.txt", "two words"}));
}

TEST_F(RemotePaneJobs, RenamesAndMakesTheNewFolderTwice) {
    const std::string folder = server().make_remote_folder("ren");
    const std::string file = put(folder, "old.txt");
    const RemoteTarget target = server().key_target(folder);
    EXPECT_EQ(message_of(remote_job_rename(target, file, "new name.txt")),
              "ok: renamed -> new name.txt");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(message_of(remote_job_new_folder(target)),
                  "ok: created remote directory New folder");
    }
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"New folder", "new name.txt"}));
    EXPECT_TRUE(fs::is_directory(folder + "/New folder"));
    // A taken name is never replaced.
    EXPECT_TRUE(message_of(remote_job_rename(target, folder + "/New folder", "new name.txt"))
                    .starts_with("failed: "));
}

TEST_F(RemotePaneJobs, DownloadsFiveFilesNumberingTakenNames) {
    const std::string folder = server().make_remote_folder("down");
    std::vector<std::string> paths;
    for (const char* name : {"a.txt", "b.txt", "c", "d.tar.gz", "e"}) paths.push_back(put(folder, name));
    TempDir local;
    local.write("a.txt", "mine");
    local.write("d.tar.gz", "mine");
    EXPECT_TRUE(remote_job_download(server().key_target(folder), paths, local.path()).empty());
    EXPECT_EQ(names_in(local.path()),
              (std::set<std::string>{"a.txt", "a (1).txt", "b.txt", "c", "d.tar.gz",
                                     "d.tar (1).gz", "e"}));
    EXPECT_EQ(testing::read_text(local / "a.txt"), "mine");
    EXPECT_EQ(testing::read_text(local / "a (1).txt"), "content of a.txt");

    const std::vector<std::string> errors = remote_job_download(
        server().key_target(folder), {folder + "/gone", paths[2]}, local.path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with(folder + "/gone: ")) << errors[0];
    EXPECT_TRUE(fs::exists(local / "c (1)"));
}

TEST(RemoteJobThread, AJobEndingWithoutAResultDeliversItsInterruptedText) {
    for (const bool throws : {false, true}) {
        auto results = std::make_shared<Channel<RemoteOpResult>>();
        spawn_remote_job<RemoteOpResult>(
            "remote-op",
            [throws]() -> RemoteOpResult {
                if (throws) throw std::runtime_error("gone");
                return RemoteOpSuccess{"done"};
            },
            RemoteOpFailure{kRemoteOpInterrupted},
            [results](RemoteOpResult result) { results->send(std::move(result)); });
        const std::optional<RemoteOpResult> got = results->recv();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(message_of(*got), throws ? "failed: remote op thread interrupted" : "ok: done");
    }
}

}  // namespace
}  // namespace tovimar
