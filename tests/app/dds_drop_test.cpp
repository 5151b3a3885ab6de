#include "app/dds_drop.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(DdsDrop, EventOfOneFile) {
    struct Case {
        std::string name, content;
        std::optional<DdsEvent> event;
    } cases[] = {
        {"refresh-12.ping", "  /some/folder/\n", DdsEvent{"refresh", "/some/folder/"}},
        {"yank.ping", "/p", DdsEvent{"yank", "/p"}},
        {"-3.ping", "/x", DdsEvent{"ping", "/x"}},
        {"reveal.ping", "", DdsEvent{"reveal", ""}},
        {"whatever.ping", R"({"kind":"cd","path":"/j"})", DdsEvent{"cd", "/j"}},
        {"broken.ping", "{not json", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(drop_file_event(c.name, c.content), c.event) << c.name;
}

TEST(DdsDrop, TakesOwnRegularFilesAndDeletesEveryPing) {
    testing::TempDir temp;
    const std::string drop = temp / "dds-drop";
    ASSERT_TRUE(create_dirs(drop, 0700).ok());
    testing::TempDir outside;
    const std::string secret = outside.write("secret", "/etc/shadow");

    ASSERT_TRUE(write_dds_drop_file(drop, "refresh-12", temp.path()).ok());
    temp.write("dds-drop/json.ping", R"({"kind":"yank","path":"/a \"b\""})");
    temp.write("dds-drop/big.ping", std::string(dds_drop_file_limit + 1, 'x'));
    temp.write("dds-drop/note.txt", "/not/a/ping");
    ASSERT_EQ(::symlink(secret.c_str(), (drop + "/linked.ping").c_str()), 0);
    if (::geteuid() == 0) {
        const std::string foreign = temp.write("dds-drop/foreign.ping", "/from/nobody");
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(foreign.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const std::vector<DdsEvent> events = take_dds_drop_files(drop);
    const std::vector<DdsEvent> expected = {{"yank", "/a \"b\""}, {"refresh", temp.path()}};
    EXPECT_EQ(events, expected);
    for (const char* name :
         {"refresh-12.ping", "json.ping", "big.ping", "linked.ping", "foreign.ping"}) {
        EXPECT_FALSE(path_exists_no_follow(drop + "/" + name)) << name;
    }
    EXPECT_TRUE(path_exists_no_follow(drop + "/note.txt"));
    EXPECT_EQ(testing::read_text(secret), "/etc/shadow");
}

TEST(DdsDrop, KindThatIsNotAFileNameIsRefused) {
    testing::TempDir temp;
    const std::string kinds[] = {"", ".", "..", "../escape", "a/b", std::string("nul\0x", 5)};
    for (const std::string& kind : kinds) {
        EXPECT_FALSE(write_dds_drop_file(temp.path(), kind, "/p").ok()) << kind;
    }
    EXPECT_FALSE(path_exists_no_follow(temp / "../escape.ping"));
    ASSERT_TRUE(write_dds_drop_file(temp.path(), "yank", "/p").ok());
    EXPECT_EQ(testing::read_text(temp / "yank.ping"), "/p");
}

}  // namespace
}  // namespace tovimar
