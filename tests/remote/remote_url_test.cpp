#include "remote/remote_url.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(RemoteUrlParse, TableOfLocations) {
    struct Case {
        const char* text;
        std::optional<RemoteUrl> expected;
    };
    const Case cases[] = {
        {"sftp://host", RemoteUrl{"", "", "host", 22, "/"}},
        {"sftp://bob@host:2222/srv/www", RemoteUrl{"bob", "", "host", 2222, "/srv/www"}},
        {"SSH://alice@Host/x", RemoteUrl{"alice", "", "Host", 22, "/x"}},
        {"sftp://bob:secret@host/", RemoteUrl{"bob", "secret", "host", 22, "/"}},
        {"sftp://bob:se:cr@et@host:23/a", RemoteUrl{"bob", "se:cr", "et@host", 23, "/a"}},
        {"sftp://host:port/a", RemoteUrl{"", "", "host", 22, "/a"}},
        {"sftp://host:70000/a", RemoteUrl{"", "", "host", 22, "/a"}},
        {"sftp://host:/a", RemoteUrl{"", "", "host", 22, "/a"}},
        {"sftp://", std::nullopt},
        {"sftp://bob@/x", std::nullopt},
        {"sftp://:22/x", std::nullopt},
        {"host/x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_remote_url(c.text), c.expected);
    }
}

// Every connection a pane, a session, a bookmark or a crumb writes reads back with its user, host,
// port and path, the login folder and folders inside it included.
TEST(RemoteUrlFormat, RoundTripsUserHostPortAndPath) {
    struct Case {
        RemoteUrl url;
        const char* text;
    };
    const Case cases[] = {
        {{"bob", "", "host", 2222, "/srv/www"}, "sftp://bob@host:2222/srv/www"},
        {{"bob", "", "host", 2222, "."}, "sftp://bob@host:2222/~"},
        {{"bob", "", "host", 2222, "docs/a b"}, "sftp://bob@host:2222/~/docs/a b"},
        {{"", "", "10.0.0.1", 22, "/"}, "sftp://10.0.0.1:22/"},
        {{"", "", "h", 7, "/~x"}, "sftp://h:7/~x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_remote_url(c.url.user, c.url.host, c.url.port, c.url.path), c.text);
        EXPECT_EQ(parse_remote_url(c.text), c.url);
    }
    EXPECT_EQ(parse_remote_url("sftp://h:2222/~/")->path, ".");
    EXPECT_EQ(format_remote_url("u", "h", 2222, ""), "sftp://u@h:2222/~");
}

TEST(RemoteUrlPassword, RemovedFromTheUserPartOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"sftp://bob:secret@host/", "sftp://bob@host/"},
        {"ssh://bob:s3@host:2222/a:b@c", "ssh://bob@host:2222/a:b@c"},
        {"sftp://bob@host:22/x", "sftp://bob@host:22/x"},
        {"sftp://host:22/x", "sftp://host:22/x"},
        {"/tmp/a:b@c", "/tmp/a:b@c"},
        {"sftp://:pw@host/", "sftp://@host/"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(without_remote_password(text), expected);
    }
}

}  // namespace
}  // namespace tovimar
