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
