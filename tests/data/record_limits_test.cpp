// Hostile record files: each row is a file as a tester could plant it, and what the user must
// see at start: the program runs on defaults, the file is moved aside whole, nothing crashes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/app_settings.h"
#include "data/frecency.h"
#include "data/json_strict.h"
#include "data/record_check.h"
#include "data/session.h"
#include "data/unreadable_copy.h"
#include "platform/fs.h"
#include "remote/remote_bookmarks.h"
#include "settings/theme_set.h"
#include "support/ended_process.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

// Built with loops, so great depths cost no stack here. For example, depth 2 with "[", "1" and "]"
// gives [[1]]. The reserved size is exact, which avoids regrowing the text.
std::string nested(size_t depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string out;
    out.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i) out += open;
    out += inner;
    for (size_t i = 0; i < depth; ++i) out += close;
    return out;
}

// The title is pasted in without escaping, so it must hold no quotes, backslashes or control
// characters; otherwise a test would fail on broken JSON instead of on the limit it is about.
std::string session_with_title(const std::string& title) {
    return R"({"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":")" + title +
           R"(","left_path":"/","right_path":"/"}]})";
}

const std::string kGoodSession = session_with_title("Home");

// Each group adds two JSON levels, its object and its children array, on top of the outer object
// and list. A depth of 60 is therefore 122 levels of brackets.
std::string places_nested(size_t depth) {
    return R"({"places_tree":[)" +
           nested(depth, R"({"type":"group","id":"g","name":"g","children":[)", "", "]}") + "]}";
}

TEST(RecordLimits, UnreadableFilesAreMovedAsideAtStartAndNamedWithTheirReason) {
    struct Case {
        const char* what;
        std::string settings;     // "" leaves the file out
        std::string session;      // "" leaves the file out
        const char* reason_part;  // in the reason of the first unreadable file
    };
    // Each row fills only one of the two files. The texts with a NUL give their length explicitly,
    // 17 and 5 bytes, because construction from a plain literal would stop at the NUL and leave a
    // valid file behind.
    const Case cases[] = {
        {"settings nested 100,000 deep", places_nested(100000), "", "nested deeper"},
        {"settings array nested 100,000 deep", nested(100000, "[", "", "]"), "", "nested deeper"},
        {"session with a 50 MB title", "", session_with_title(std::string(50u << 20, 'x')),
         "longer than"},
        {"session title one byte past the limit", "",
         session_with_title(std::string(kMaxRecordTitleBytes + 1, 't')), "\"title\""},
        {"session layout nested 100,000 deep", "",
         R"({"active_tab":1,"next_tab_id":2,"tabs":[{"id":1,"title":"t","left_path":"/",)"
         R"("right_path":"/","layout":)" +
             nested(100000, R"({"first":)", "1", "}") + "}]}",
         "nested deeper"},
        {"settings followed by a NUL and more", std::string("{}\0{\"language\":1}", 17), "",
         "NUL"},
        {"session followed by a NUL and more", "", kGoodSession + std::string("\0junk", 5), "NUL"},
        {"settings key of the wrong type", R"({"restore_session":"yes"})", "",
         "\"restore_session\": expected boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each row keeps copies set aside by an earlier row from being counted
        // again.
        testing::TempDataDir data;
        if (!c.settings.empty()) data.write("app-settings.json", c.settings);
        if (!c.session.empty()) data.write("session.json", c.session);
        const std::string original = c.settings.empty() ? c.session : c.settings;
        const std::string file =
            c.settings.empty() ? data / "session.json" : data / "app-settings.json";

        const std::vector<UnreadableRecord> found = set_aside_unreadable_records(86400);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, file);
        EXPECT_NE(found[0].reason.find(c.reason_part), std::string::npos) << found[0].reason;
        // The bound holds for the 50 MB title as well, so the reason cannot simply quote the
        // content.
        EXPECT_LE(found[0].reason.size(), 300u);
        // The stamp comes from the time passed in, read as UTC: 86400 seconds is exactly one day
        // after the start of 1970.
        EXPECT_EQ(found[0].kept, file + ".unreadable-19700102-000000");
        EXPECT_FALSE(path_exists_no_follow(file)) << "the path is free for a fresh file";
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and one
        // of them is over 50 MB.
        EXPECT_TRUE(testing::read_text(found[0].kept) == original) << "kept whole";
        const std::string notice = unreadable_record_notice(found[0]);
        // The notice uses bare file names, not full paths. Only its beginning is fixed here, so
        // text may follow the name of the copy.
        EXPECT_TRUE(notice.starts_with(std::filesystem::path(file).filename().string() +
                                       " could not be read (" + found[0].reason + "); kept as " +
                                       std::filesystem::path(found[0].kept).filename().string()))
            << notice;

        // By now the unreadable file is out of the way, so the loaders find nothing and fall back.
        // The second pass comes after both loads, which shows that they leave no new unreadable
        // file behind and that the copy itself is not picked up.
        EXPECT_EQ(load_app_settings(), default_app_settings());
        EXPECT_FALSE(load_session());
        EXPECT_TRUE(set_aside_unreadable_records(86400).empty()) << "reported once";
    }
}

TEST(RecordLimits, RemoteBookmarksWithAnOverLongLabelAreSetAsideOnce) {
    // The smallest label over the limit and a huge one must end the same way. The title limit
    // applies to bookmark labels too.
    for (const size_t label_bytes : {size_t{kMaxRecordTitleBytes + 1}, size_t{50u << 20}}) {
        testing::TempDataDir data;
        const std::string file =
            data.write("remote-bookmarks.json", R"([{"label":")" + std::string(label_bytes, 'x') +
                                                    R"(","host":"h","user":"u"}])");
        const std::vector<UnreadableRecord> found = set_aside_unreadable_records(86400);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, file);
        EXPECT_NE(found[0].reason.find("longer than"), std::string::npos) << found[0].reason;
        EXPECT_TRUE(load_remote_bookmarks().empty());
        EXPECT_TRUE(set_aside_unreadable_records(86400).empty()) << "reported once";
    }
}

TEST(RecordLimits, ReadableFilesStayAndLimitsThemselvesAreAllowed) {
    testing::TempDataDir data;
    // A title of exactly the limit is accepted; the test with one byte more is the other side of
    // this boundary.
    data.write("session.json", session_with_title(std::string(kMaxRecordTitleBytes, 't')));
    // The depth limit has to leave room for these 122 levels, or a valid tree of 60 nested groups
    // would be set aside.
    data.write("app-settings.json", places_nested(60));
    EXPECT_TRUE(set_aside_unreadable_records(0).empty());
    ASSERT_TRUE(load_session());
    EXPECT_EQ(load_app_settings().places_tree.size(), 1u);
}

TEST(RecordLimits, StrictReaderRefusesDepthAndNulButNotBracketsInText) {
    EXPECT_TRUE(parse_json_strict(nested(kMaxJsonDepth, "[", "", "]")));
    EXPECT_FALSE(parse_json_strict(nested(kMaxJsonDepth + 1, "[", "", "]")));
    // Brackets inside a string do not count as depth. The escaped quote near the end must not
    // close the string either, or the bracket after it would be read as structure and the text
    // refused.
    EXPECT_TRUE(parse_json_strict("\"" + std::string(100000, '[') + "\\\"[\""));
    EXPECT_FALSE(parse_json_strict(std::string("[1]\0", 4)));
    // Objects count towards the depth just as arrays do.
    EXPECT_FALSE(parse_json_strict(nested(1000, "{\"a\":", "1", "}")));
    EXPECT_FALSE(parse_theme_set(nested(100000, "{\"themes\":", "[]", "}")));
}

// All three calls pass the same second, so their stamped names would collide. The first keeps the
// plain name and later ones get -2 and -3. Copying and moving share that numbering, and reading
// the texts back shows that no earlier copy was overwritten.
TEST(RecordLimits, TwoCopiesInOneSecondGetTheirOwnNames) {
    testing::TempDataDir data;
    const std::string path = data.write("session.json", "{first");
    const auto first = keep_unreadable_copy(path, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(atomic_write(path, "{second"));
    const auto second = keep_unreadable_copy(path, 0);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*second, *first + "-2");
    EXPECT_EQ(testing::read_text(*first), "{first");
    EXPECT_EQ(testing::read_text(*second), "{second");
    ASSERT_TRUE(atomic_write(path, "{third"));
    const auto moved = move_unreadable_aside(path, 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, *first + "-3");
    EXPECT_EQ(testing::read_text(*moved), "{third");
}

TEST(RecordLimits, BrokenFrecencyIsKeptAsideBeforeTheNextVisitWritesIt) {
    testing::TempDataDir data;
    const std::string broken = nested(100000, "[", "", "]");
    const std::string file = data.write("frecency.json", broken);
    EXPECT_TRUE(load_frecency().empty());
    // Recording a visit rewrites the file, so the broken text has to be set aside first or it
    // would be lost. The time 3600 gives the stamp 010000, and the new file then holds just this
    // visit.
    record_folder_visit(data.exe_dir(), 3600);
    EXPECT_EQ(testing::read_text(file + ".unreadable-19700101-010000"), broken);
    ASSERT_EQ(load_frecency().size(), 1u);
}

// A temporary name is the target's name, ".tmp-", a process id and a number. A write removes such
// a file only if it belongs to the same target and its process has ended. A file of a running
// process may still be in use, and a name without a process id is not recognised.
TEST(RecordLimits, TempFilesOfKilledWritersGoAtTheNextWrite) {
    testing::TempDataDir data;
    const pid_t ended = testing::ended_process_pid();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string mine = std::to_string(::getpid());
    const std::string target = data.write("session.json", kGoodSession);
    const std::string stale = data.write("session.json.tmp-" + dead + "-3", "half");
    const std::string live = data.write("session.json.tmp-" + mine + "-99", "being written");
    const std::string other = data.write("frecency.json.tmp-" + dead + "-1", "not this file's");
    const std::string lookalike = data.write("session.json.tmp-x", "not a temp name");
    // The content is the same as before; the write is needed only because it triggers the removal.
    ASSERT_TRUE(atomic_write(target, kGoodSession));
    EXPECT_FALSE(path_exists_no_follow(stale));
    EXPECT_TRUE(path_exists_no_follow(live));
    EXPECT_TRUE(path_exists_no_follow(other));
    EXPECT_TRUE(path_exists_no_follow(lookalike));
}

}  // namespace
}  // namespace tovimar
