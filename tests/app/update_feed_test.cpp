/*
 * Checks the part of the update that needs no network: reading a feed and turning it into an
 * UpdateInfo. A site manifest goes through parse_site_manifest and update_info_of, a release
 * record through parse_release_record and choose_release_assets. Version order, checksum files and
 * relative addresses are tested on their own, as plain text in and a value out.
 */
#include "app/update_feed.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(UpdateFeed, VersionOrder) {
    // Numbers are compared from the left: v0.2 beats 0.1.9 because 2 is above 1 in the second
    // place. The suffix in 1.0.0-beta adds no number, so it is not newer than 1.0.0, while
    // 0.1.9+build.7 brings a further 7 and is.
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"v0.2", "0.1.9", true},
        {"0.1.9.0", "0.1.9", false},  // a trailing 0 is the same version
        {"0.1.9", "0.1.9.0", false},
        {"vv0.1.10", "0.1.9", true},  // every leading v goes
        {"1.0.0-beta", "1.0.0", false},
        {"0.1.8", "0.1.9", false},
        {"0.1.9+build.7", "0.1.9", true},
        {"99999999999999999999999.0", "1.0", true},  // too long for 64 bits still ranks first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(version_is_newer(c.candidate, c.current), c.newer)
            << c.candidate << " vs " << c.current;
    }
    EXPECT_EQ(parse_version_numbers("1.0.0-beta"), (std::vector<uint64_t>{1, 0, 0}));
    // A part without digits is dropped, not counted as 0, so the numbers after it move up one
    // place.
    EXPECT_EQ(parse_version_numbers("v1.x.2"), (std::vector<uint64_t>{1, 2}));
}

// The address is built from the name, so the address in the result shows which asset was chosen.
GhAsset asset(const std::string& name) { return {name, "https://h/" + name, 10}; }

TEST(UpdateFeed, ProgramAndChecksumAssets) {
    // A fixed suffix keeps the cases the same on every platform the tests run on.
    const std::string suffix = "-linux-x86_64";
    // The suffix is matched without regard to case, and a name with the product in it goes first
    // whatever the list order. For the checksum, a file named after the program beats other.sha256
    // although that one is listed earlier; with no such file, another .sha256 is taken.
    struct Case {
        std::vector<std::string> names;
        std::string program;  // empty: none fits
        std::optional<std::string> checksum;
    } cases[] = {
        // A setup program in capitals, without the product name, comes second to ours.
        {{"Setup-LINUX-X86_64", "tovimar-0.2-linux-x86_64"}, "tovimar-0.2-linux-x86_64", {}},
        {{"Setup-LINUX-X86_64"}, "Setup-LINUX-X86_64", {}},
        {{"notes.txt", "tovimar-linux-aarch64"}, "", {}},
        {{"other.sha256", "Tovimar-linux-x86_64", "tovimar-linux-x86_64.SHA256"},
         "Tovimar-linux-x86_64", "tovimar-linux-x86_64.SHA256"},
        {{"tovimar-linux-x86_64", "sums.sha256"}, "tovimar-linux-x86_64", "sums.sha256"},
    };
    for (const Case& c : cases) {
        GhRelease release{"v0.2.0", {}};
        for (const std::string& name : c.names) release.assets.push_back(asset(name));
        Result<UpdateInfo> info = choose_release_assets(release, suffix);
        if (c.program.empty()) {
            ASSERT_FALSE(info);
            EXPECT_EQ(info.error().message, "release v0.2.0 has no .exe asset");
            // An error carries no UpdateInfo, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(info) << info.error().message;
        EXPECT_EQ(info->version, "v0.2.0");
        EXPECT_EQ(info->exe_url, "https://h/" + c.program);
        EXPECT_EQ(info->exe_size, 10u);
        EXPECT_EQ(info->sha256_url,
                  c.checksum ? std::optional<std::string>("https://h/" + *c.checksum)
                             : std::nullopt);
    }
}

TEST(UpdateFeed, ChecksumFileFirstWord) {
    // The word is turned to lower case, so a checksum published in capitals can equal one computed
    // in lower case. The file name after it is ignored.
    EXPECT_EQ(checksum_file_word("ABCdef  tovimar-linux-x86_64\n"), "abcdef");
    EXPECT_EQ(checksum_file_word("\n\t abc"), "abc");
    // A file of blanks gives no value instead of an empty checksum.
    EXPECT_EQ(checksum_file_word(" \n "), std::nullopt);
    EXPECT_EQ(checksum_file_word(""), std::nullopt);
}

TEST(UpdateFeed, FeedsAreReadStrictly) {
    // Each text goes to both parsers, which need different fields: version and exe_url for the
    // manifest, tag_name for the release. A wrong type therefore fails only the parser that uses
    // the field, as with the numeric version, while a repeated key or trailing text fails both.
    struct Case {
        const char* text;
        bool manifest_ok;
        bool release_ok;
    } cases[] = {
        {R"({"version":"1","exe_url":"a","tag_name":"v1"})", true, true},
        // A key given twice, even one the other feed ignores.
        {R"({"version":"1","version":"2","exe_url":"a","tag_name":"v1"})", false, false},
        {R"({"tag_name":"v1","tag_name":"v2","version":"1","exe_url":"a"})", false, false},
        {R"({"exe_url":"a"})", false, false},                            // missing field
        {R"({"version":1,"exe_url":"a","tag_name":"v"})", false, true},  // wrong type
        {R"({"version":"1","exe_url":"a","exe_size":-3,"tag_name":"v"})", false, true},
        {R"({"version":"1","exe_url":"a","tag_name":"v"} x)", false, false},  // trailing text
        {R"({"tag_name":"v","assets":[{"name":"n"}]})", false, false},  // asset without address
        {R"({"tag_name":"v","assets":[{"name":"n","name":"m","browser_download_url":"u"}]})",
         false, false},
        {R"(["version"])", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_site_manifest(c.text).ok(), c.manifest_ok) << c.text;
        EXPECT_EQ(parse_release_record(c.text).ok(), c.release_ok) << c.text;
    }
    Result<GhRelease> release = parse_release_record(
        R"({"tag_name":"v2","assets":[{"name":"a","browser_download_url":"u","size":null}]})");
    ASSERT_TRUE(release);
    ASSERT_EQ(release->assets.size(), 1u);
    // A size of null is accepted and means unknown, so it must not turn into 0, which would be a
    // size to compare with.
    EXPECT_EQ(release->assets[0].size, std::nullopt);
}

TEST(UpdateFeed, AbsoluteAddresses) {
    struct Case {
        const char* url;
        const char* site;
        const char* absolute;
    } cases[] = {
        {"https://x/a", "https://site", "https://x/a"},
        {"http://x/a", "https://site", "http://x/a"},  // kept; refused later as not https
        {"/dl/a", "https://site", "https://site/dl/a"},
        {"///dl/a", "https://site/", "https://site/dl/a"},
        {"dl/a", "https://site/base", "https://site/base/dl/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(absolute_update_url(c.url, c.site), c.absolute) << c.url;
}

TEST(UpdateFeed, ManifestReadmeNeedsBothFields) {
    // The values follow the field order of SiteManifest; the last one, the readme's checksum,
    // starts out missing.
    SiteManifest m{"0.2", "/dl/t", 5, "/dl/t.sha256", "/dl/README.txt", std::nullopt};
    UpdateInfo info = update_info_of(m, "https://site");
    EXPECT_EQ(info.exe_url, "https://site/dl/t");
    EXPECT_EQ(info.sha256_url, "https://site/dl/t.sha256");
    // A readme without a checksum could not be verified, so its address is dropped as well, and
    // the update itself goes on.
    EXPECT_EQ(info.readme_url, std::nullopt);
    m.readme_sha256 = "ab";
    info = update_info_of(m, "https://site");
    EXPECT_EQ(info.readme_url, "https://site/dl/README.txt");
    EXPECT_EQ(info.readme_sha256, "ab");
}

}  // namespace
}  // namespace tovimar
