#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/process.h"
#include "remote/remote_listing.h"
#include "remote/remote_ops.h"
#include "remote/remote_path.h"
#include "remote/remote_preview_cache.h"
#include "remote/scp_transfer.h"
#include "support/scoped_env.h"
#include "support/sshd_fixture.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::names_in;
using testing::TempDir;
using namespace std::chrono_literals;

// Names that a shell, a parser or scp could misread.
const std::vector<std::string> odd_names = {
    "a  b",  " lead",       "trail ", "q'x",    "d\"q", "$(x)",  "tab\there", "nl\nx",
    "-lead", "back\\slash", "ff\xff", "x -> y", "a*b",  "q?[x]", "~tilde",    "ü.txt",
};

std::set<std::string> listed_names(const std::vector<RemoteEntry>& rows) {
    std::set<std::string> names;
    for (const RemoteEntry& row : rows) names.insert(row.name);
    return names;
}

bool write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// The size of the download in progress in `folder` (its ".part" file), 0 while there is none.
uintmax_t part_file_size(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".part") return entry.file_size(ignored);
    }
    return 0;
}

class RemoteFiles : public testing::SshServerTest {
protected:
    // Writes `content` to `name` in a server folder, owned by the test user.
    void put(const std::string& folder, const std::string& name, const std::string& content) const {
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(write_file(path, content)) << path;
        give_to_user(path);
    }
    void give_to_user(const std::string& path) const {
        ProcessSpec chown;
        chown.argv = {"chown", "-h", server().user() + ":", path};
        ASSERT_EQ(run_process(chown)->exit_code, 0);
    }
};

TEST_F(RemoteFiles, OddNamesListRenameDownloadUploadAndDeleteExactly) {
    const std::string folder = server().make_remote_folder("odd");
    for (const std::string& name : odd_names) put(folder, name, "content of " + name);
    ASSERT_EQ(::mkdir((folder + "/realdir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("realdir", (folder + "/link to dir").c_str()), 0);
    give_to_user(folder + "/realdir");
    give_to_user(folder + "/link to dir");
    const RemoteTarget target = server().key_target(folder);

    Result<std::vector<RemoteEntry>> listed = list_remote_dir(target);
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(listed_names(*listed), names_in(folder));
    for (const RemoteEntry& row : *listed) {
        EXPECT_EQ(row.path, folder + "/" + row.name);
        EXPECT_EQ(row.is_dir, row.name == "realdir") << row.name;
        if (row.name == "link to dir") {
            EXPECT_EQ(row.permissions.front(), 'l');
        }
    }

    TempDir local;
    for (const std::string& name : odd_names) {
        Result<std::string> got = scp_download_to_folder(target, folder + "/" + name, local.path());
        ASSERT_TRUE(got.ok()) << name << ": " << got.error().message;
        EXPECT_EQ(*got, local / name);
        EXPECT_EQ(testing::read_text(local / name), "content of " + name);
    }
    EXPECT_EQ(names_in(local.path()), std::set<std::string>(odd_names.begin(), odd_names.end()));

    const std::string uploads = server().make_remote_folder("uploads");
    for (const std::string& name : odd_names) {
        Result<std::string> sent = scp_upload(target, local / name, uploads);
        ASSERT_TRUE(sent.ok()) << name << ": " << sent.error().message;
        EXPECT_EQ(*sent, uploads + "/" + name);
        EXPECT_EQ(testing::read_text(uploads + "/" + name), "content of " + name);
    }
    EXPECT_EQ(names_in(uploads), std::set<std::string>(odd_names.begin(), odd_names.end()));

    for (const std::string& name : odd_names) {
        ASSERT_TRUE(remote_rename(target, folder + "/" + name, name + ".r").ok()) << name;
    }
    std::set<std::string> renamed = {"realdir", "link to dir"};
    for (const std::string& name : odd_names) renamed.insert(name + ".r");
    EXPECT_EQ(names_in(folder), renamed);

    for (const std::string& name : odd_names) {
        ASSERT_TRUE(remote_delete_file(target, folder + "/" + name + ".r").ok()) << name;
    }
    ASSERT_TRUE(remote_delete_file(target, folder + "/link to dir").ok());
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"realdir"}));
    put(folder + "/realdir", "inside", "x");
    ASSERT_TRUE(remote_delete_dir(target, folder + "/realdir").ok());
    EXPECT_TRUE(names_in(folder).empty());
    EXPECT_EQ(names_in(uploads).size(), odd_names.size());
}

TEST_F(RemoteFiles, AServerWithoutEscapingLsIsListedPlainly) {
    const std::string folder = server().make_remote_folder("plain");
    for (const char* name : {"a  b", "x -> y", "q'x"}) put(folder, name, "x");
    ASSERT_EQ(::symlink("a  b", (folder + "/l").c_str()), 0);
    give_to_user(folder + "/l");
    testing::ScopedEnv env;
    env.set("TOVIMAR_TEST_PLAIN_LS", "1");
    RemoteTarget target = server().key_target(folder);
    target.port = server().start_relay("pass");  // a host of its own: the choice is remembered
    Result<std::vector<RemoteEntry>> listed = list_remote_dir(target);
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(listed_names(*listed), (std::set<std::string>{"a  b", "x -> y", "q'x", "l"}));
}

TEST_F(RemoteFiles, NothingIsReplaced) {
    const std::string folder = server().make_remote_folder("taken");
    put(folder, "report.pdf", "server copy");
    put(folder, "other", "other");
    ASSERT_TRUE(remote_mkdir(server().key_target(folder), "sub").ok());
    ASSERT_TRUE(remote_mkdir(server().key_target(folder), "sub").ok());  // mkdir -p
    const RemoteTarget target = server().key_target(folder);

    TempDir local;
    for (const char* expected : {"report.pdf", "report (1).pdf", "report (2).pdf"}) {
        Result<std::string> got =
            scp_download_to_folder(target, folder + "/report.pdf", local.path());
        ASSERT_TRUE(got.ok()) << got.error().message;
        EXPECT_EQ(*got, local / expected);
    }
    EXPECT_EQ(names_in(local.path()).size(), 3u);  // no ".part" left

    local.write("other", "local other");
    Result<std::string> upload = scp_upload(target, local / "other", folder);
    ASSERT_FALSE(upload.ok());
    EXPECT_EQ(upload.error().message, "target already exists: " + folder + "/other");
    EXPECT_EQ(testing::read_text(folder + "/other"), "other");

    Status onto_folder = remote_rename(target, folder + "/other", "sub");
    ASSERT_FALSE(onto_folder.ok());
    EXPECT_EQ(onto_folder.error().message, "target already exists: " + folder + "/sub");
    Status onto_file = remote_rename(target, folder + "/other", "report.pdf");
    ASSERT_FALSE(onto_file.ok());
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"report.pdf", "other", "sub"}));
    EXPECT_EQ(testing::read_text(folder + "/report.pdf"), "server copy");

    Status missing = scp_download(target, folder + "/missing", local / "missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.starts_with("download failed: "))
        << missing.error().message;
    EXPECT_EQ(names_in(local.path()).size(), 4u);  // "other" was added, nothing else
}

TEST_F(RemoteFiles, DownloadNumberingStopsAtNineThousandNineHundredNinetyNine) {
    const std::string folder = server().make_remote_folder("numbers");
    put(folder, "x.txt", "x");
    TempDir local;
    local.write("x.txt", "");
    for (int i = 1; i <= 9999; ++i) {
        const int fd = ::open((local / numbered_file_name("x.txt", i)).c_str(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    Result<std::string> got =
        scp_download_to_folder(server().key_target(folder), folder + "/x.txt", local.path());
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message, "no free file name for x.txt");
    EXPECT_EQ(names_in(local.path()).size(), 10000u);
    EXPECT_EQ(numbered_file_name(".bashrc", 2), ".bashrc (2)");
    EXPECT_EQ(numbered_file_name("a.tar.gz", 1), "a.tar (1).gz");
}

TEST_F(RemoteFiles, PreviewCopiesAreCachedPerVersionAndLimitedTo256MiB) {
    const std::string folder = server().make_remote_folder("preview");
    put(folder, "notes.txt", "first");
    const RemoteTarget target = server().key_target(folder);
    const std::string path = folder + "/notes.txt";

    Result<std::string> at_limit =
        remote_job_preview(target, path, remote_preview_size_limit, "v1");
    ASSERT_TRUE(at_limit.ok()) << at_limit.error().message;
    EXPECT_EQ(testing::read_text(*at_limit), "first");
    EXPECT_TRUE(at_limit->starts_with(server().exe_dir() + "/Data/cache/remote-preview/"));

    put(folder, "notes.txt", "second");
    EXPECT_EQ(*remote_job_preview(target, path, remote_preview_size_limit, "v1"), *at_limit);
    EXPECT_EQ(testing::read_text(*at_limit), "first");
    Result<std::string> newer = remote_job_preview(target, path, remote_preview_size_limit, "v2");
    ASSERT_TRUE(newer.ok());
    EXPECT_EQ(testing::read_text(*newer), "second");

    Result<std::string> over =
        remote_job_preview(target, path, remote_preview_size_limit + 1, "v1x");
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().message,
              "file too large (256 MB > 256 MB); download it locally to preview");

    Result<std::string> gone = remote_job_preview(target, folder + "/gone", 5, "v1");
    ASSERT_FALSE(gone.ok());
    EXPECT_FALSE(remote_preview_cache_file(target, folder + "/gone", 5, "v1").exists);
    EXPECT_EQ(names_in(remote_preview_cache_key_path(target, folder + "/gone", 5, "v1")).size(),
              0u);
}

// A 512 MiB file through a relay that is cut or frozen while it flows: the download fails within
// the keep-alive limit and leaves nothing behind.
TEST_F(RemoteFiles, ACutOrFrozenLinkEndsATransferCleanly) {
    const std::string folder = server().make_remote_folder("link");
    put(folder, "big.bin", "");
    std::filesystem::resize_file(folder + "/big.bin", 512u << 20);
    for (const bool freeze : {false, true}) {
        RemoteTarget target = server().key_target(folder);
        target.port = server().start_relay("pass");
        TempDir local;
        std::thread breaker([&] {
            const auto give_up = std::chrono::steady_clock::now() + 30s;
            while (part_file_size(local.path()) < (1u << 20) &&
                   std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(2ms);
            }
            freeze ? server().freeze_relay() : server().cut_relay();
        });
        const auto started = std::chrono::steady_clock::now();
        Result<std::string> got = scp_download_to_folder(target, folder + "/big.bin", local.path());
        breaker.join();
        ASSERT_FALSE(got.ok()) << (freeze ? "frozen" : "cut");
        EXPECT_TRUE(got.error().message.starts_with("download failed: ")) << got.error().message;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 40s);
        EXPECT_TRUE(names_in(local.path()).empty());
    }
}

}  // namespace
}  // namespace tovimar
