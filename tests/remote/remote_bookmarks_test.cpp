/*
 * Checks how the bookmark list and the last used remote are read from JSON, changed and written
 * back. The load and save calls take no path: TempDataDir supplies the data folder they use, and
 * each case writes its file there first. Loading turns unreadable input into an empty list or
 * nullopt, while parse_remote_bookmarks also tells the reason.
 */
#include "remote/remote_bookmarks.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDataDir;

TEST(RemoteBookmarks, ReadingRules) {
    // A record without a label or with a host that is not text is skipped, while an empty user is
    // accepted. A missing port becomes 22 and a missing remote path becomes "."; a repeated key or
    // a top level that is not an array gives an empty list. Ports are kept in 16 bits, so 70000
    // becomes 70000 - 65536 = 4464. Text, -1 and numbers written as 22.0 or 1e3 give 22, not 1000
    // for the last.
    const std::pair<const char*, std::vector<RemoteBookmark>> cases[] = {
        {R"([{"label":"a","host":"h","user":"u","port":2222,"key_path":"/k","remote_path":"/srv"},
            {"host":"h","user":"u"},
            {"label":"c","host":"h2","user":""}])",
         {{"a", "h", 2222, "u", "/k", "/srv"}, {"c", "h2", 22, "", "", "."}}},
        {R"([{"label":"p","host":"h","user":"u","port":"2222"}])", {{"p", "h", 22, "u", "", "."}}},
        {R"([{"label":"p","host":"h","user":"u","port":70000}])", {{"p", "h", 4464, "u", "", "."}}},
        {R"([{"label":"p","host":"h","user":"u","port":-1}])", {{"p", "h", 22, "u", "", "."}}},
        {R"([{"label":"p","host":"h","user":"u","port":22.0}])", {{"p", "h", 22, "u", "", "."}}},
        {R"([{"label":"p","host":"h","user":"u","port":1e3}])", {{"p", "h", 22, "u", "", "."}}},
        {R"([{"label":"p","host":1,"user":"u"}, 5, "x"])", {}},
        {R"({"label":"p","host":"h","user":"u"})", {}},
        {R"([{"label":"p","host":"h","user":"u","label":"q"}])", {}},
        {"not json", {}},
    };
    for (const auto& [text, expected] : cases) {
        // A new data folder for each case keeps the file of the previous one out of the way.
        TempDataDir data;
        data.write("remote-bookmarks.json", text);
        EXPECT_EQ(load_remote_bookmarks(), expected) << text;
    }
    // A missing file reads as an empty list, like an unreadable one.
    TempDataDir none;
    EXPECT_TRUE(load_remote_bookmarks().empty());
}

TEST(RemoteBookmarks, OverLongFieldsMakeTheRecordUnreadable) {
    // Builds a list of one record whose named field has the given length. The other required
    // fields are written first, each with a comma after it, so the tested field has to come last.
    const auto bookmark = [](const std::string& field, size_t bytes) {
        std::string record = "[{";
        for (const char* other : {"label", "host", "user"}) {
            if (field != other) record += std::string("\"") + other + "\":\"a\",";
        }
        return record + "\"" + field + "\":\"" + std::string(bytes, 'x') + "\"}]";
    };
    // The limits count bytes and are inclusive: 4,096 for label, host and user, 8,192 for the two
    // paths. One byte more is refused.
    const std::tuple<std::string, size_t, size_t> cases[] = {{"label", 4096, 4097},
                                                             {"host", 4096, 4097},
                                                             {"user", 4096, 4097},
                                                             {"key_path", 8192, 8193},
                                                             {"remote_path", 8192, 8193}};
    for (const auto& [field, fits, too_long] : cases) {
        EXPECT_TRUE(parse_remote_bookmarks(bookmark(field, fits))) << field;
        const auto refused = parse_remote_bookmarks(bookmark(field, too_long));
        ASSERT_FALSE(refused) << field;
        // The message names the record's index, the field and the largest length that fits.
        EXPECT_EQ(refused.error().message,
                  "[0]: \"" + field + "\": text longer than " + std::to_string(fits) + " bytes");
        // Loading the same text from a file gives no error, only an empty list.
        TempDataDir data;
        data.write("remote-bookmarks.json", bookmark(field, too_long));
        EXPECT_TRUE(load_remote_bookmarks().empty()) << field;
    }
    // 2u << 20 is 2,097,152 bytes, so the limit on the whole text is reported and not the label's
    // own 4,096.
    const auto huge = parse_remote_bookmarks(bookmark("label", 2u << 20));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message, "file longer than 1048576 bytes");

    TempDataDir data;
    // The working folder has 8,193 bytes, one more than a path may have, which makes the whole
    // record count as absent.
    data.write("last-remote.json",
               R"({"host":"h","user":"u","cwd":")" + std::string(8193, 'x') + "\"}");
    EXPECT_EQ(load_last_remote(), std::nullopt);
}

TEST(RemoteBookmarks, SavedListReadsBackAndAddingKeepsOnePerPlace) {
    TempDataDir data;
    RemoteTarget form{"h", "u", "secret password", "/k", "/srv", 2222};
    std::vector<RemoteBookmark> list = with_remote_bookmark({}, form);
    list = with_remote_bookmark(list, RemoteTarget{"h", "u", "", "", "/other", 22});
    // Adding the same place again replaces its entry and moves it to the front, so the list stays
    // at two. The other entry has the same host and user but another remote path, and counts as a
    // place of its own.
    list = with_remote_bookmark(list, form);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (RemoteBookmark{"u@h:/srv", "h", 2222, "u", "/k", "/srv"}));
    // Without a host no label of the form user@host:path is made, and a fixed word takes its
    // place.
    EXPECT_EQ(with_remote_bookmark({}, RemoteTarget{"", "u", "", "", ".", 22})[0].label,
              "bookmark");
    // New entries go to the front and the list is cut at 20. After h0 to h24 are added, h24 down
    // to h5 remain and the two earlier entries are gone.
    for (int i = 0; i < 25; ++i) {
        list =
            with_remote_bookmark(list, RemoteTarget{"h" + std::to_string(i), "u", "", "", ".", 22});
    }
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().host, "h24");
    EXPECT_EQ(list.back().host, "h5");

    ASSERT_TRUE(save_remote_bookmarks(list).ok());
    EXPECT_EQ(load_remote_bookmarks(), list);
    ASSERT_TRUE(save_remote_bookmarks({}).ok());
    // Saving an empty list writes an empty array and does not remove the file.
    EXPECT_EQ(testing::read_text(data / "remote-bookmarks.json"), "[]\n");
    ASSERT_TRUE(save_remote_bookmarks({list[0]}).ok());
    // The text is compared byte for byte, which fixes the key order, the two-space indent and the
    // final newline. Empty fields and default values are written out too.
    EXPECT_EQ(
        testing::read_text(data / "remote-bookmarks.json"),
        "[\n  {\n    \"label\": \"u@h24:.\",\n    \"host\": \"h24\",\n    \"port\": 22,\n"
        "    \"user\": \"u\",\n    \"key_path\": \"\",\n    \"remote_path\": \".\"\n  }\n]\n");
}

TEST(LastRemote, ReadingRulesAndNoPassword) {
    // Host and user are required: an empty host or a missing user gives no remote at all, as do a
    // repeated key and a top-level array. A missing port or cwd falls back to 22 or ".".
    const std::pair<const char*, std::optional<RemoteTarget>> cases[] = {
        {R"({"host":"h","port":2222,"user":"u","key_path":"/k","cwd":"/srv"})",
         RemoteTarget{"h", "u", "", "/k", "/srv", 2222}},
        {R"({"host":"h","user":"u"})", RemoteTarget{"h", "u", "", "", ".", 22}},
        {R"({"host":"","user":"u"})", std::nullopt},
        {R"({"host":"h"})", std::nullopt},
        {R"({"host":"h","user":"u","host":"i"})", std::nullopt},
        {R"([])", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        TempDataDir data;
        data.write("last-remote.json", text);
        EXPECT_EQ(load_last_remote(), expected) << text;
    }
    TempDataDir data;
    save_last_remote(RemoteTarget{"h", "u", "typed secret", "/k", "/srv", 2200});
    const std::string text = testing::read_text(data / "last-remote.json");
    // The raw file is searched because an empty password after loading would not show that it was
    // never written.
    EXPECT_EQ(text.find("typed secret"), std::string::npos);
    EXPECT_EQ(load_last_remote(), (RemoteTarget{"h", "u", "", "/k", "/srv", 2200}));
}

}  // namespace
}  // namespace tovimar
