// The credits' avatars against a real https server on 127.0.0.1 with the real curl.
#include "settings/credit_avatars.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/https_fixture.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::HttpsFixture;
using testing::read_text;
using testing::TempDir;

// Name and licence are fixed filler; the tests vary only the repository and the avatar address.
Credit credit_of(const std::string& repository, const std::string& avatar) {
    return {"Name", "MIT", repository, avatar};
}

TEST(CreditAvatars, AreFetchedOnceAndSharedByOneOwnersCredits) {
    HttpsFixture server;
    ASSERT_TRUE(server.started()) << "openssl or python3 missing";
    TempDir cache;
    server.serve("owner.png", "picture bytes");
    const std::string avatar = server.url("owner.png");
    int runs = 0;
    // Wraps the real curl run to count it, so a second request would show even if it brought the
    // same picture.
    const CurlRunner counting = [&runs](const std::vector<std::string>& args) {
        ++runs;
        return run_curl(args);
    };
    const std::string dir = cache / "avatars";
    const std::optional<std::string> first =
        credit_avatar(credit_of("https://github.com/owner/one", avatar), dir, true, counting);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, dir + "/owner.png");
    EXPECT_EQ(read_text(*first), "picture bytes");
    // Another repository of the same owner gets the same file, and the count stays at one because
    // the cached picture is used.
    const std::optional<std::string> twin =
        credit_avatar(credit_of("https://github.com/owner/two", avatar), dir, true, counting);
    EXPECT_EQ(twin, first);
    EXPECT_EQ(runs, 1);
}

TEST(CreditAvatars, WhatCannotBeHadLeavesNothingBehind) {
    HttpsFixture server;
    ASSERT_TRUE(server.started()) << "openssl or python3 missing";
    // 300 << 10 is 307,200 bytes, above the limit of 262,144.
    server.serve("huge.png", std::string(300u << 10, 'x'));
    struct Case {
        const char* what;
        std::string avatar;
        bool may_fetch;
    };
    // The last case uses an address the server does answer, so it tests the refusal to fetch and
    // not a failed request.
    const Case cases[] = {
        {"missing on the server", server.url("absent.png"), true},
        {"larger than 256 KiB", server.url("huge.png"), true},
        {"not https", "http://127.0.0.1:9/owner.png", true},
        {"not cached and not to be fetched", server.url("huge.png"), false},
    };
    for (const Case& c : cases) {
        // A new cache folder for each case, so a leftover can't be blamed on the wrong one. The
        // emptiness check also catches a partial download left after a failure.
        TempDir cache;
        EXPECT_FALSE(credit_avatar(credit_of("https://github.com/owner/repo", c.avatar),
                                   cache.path(), c.may_fetch,
                                   [](const auto& args) { return run_curl(args); }))
            << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(cache.path())) << c.what;
    }
}

}  // namespace
}  // namespace tovimar
