/*
 * Covers the record of visited folders, kept as a JSON array in the data folder. Recording a visit
 * loads the stored entries, updates or adds one and writes them back newest first, while a query
 * filters the entries and ranks them by a score of recency and visits. The tests pass the time in,
 * so ages and scores are exact.
 */
#include "data/frecency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDataDir;

constexpr uint64_t kDay = 86400;
constexpr uint64_t kNow = 1'700'000'000;

TEST(FrecencyRecord, TrailingSlashIsTrimmedAndCaseIsKept) {
    TempDataDir data;
    testing::TempDir folders;
    const std::string w = folders / "w";
    const std::string upper = folders / "W";
    // Writing a file creates its folder. Both must exist, because a visit to a missing folder is
    // not recorded.
    folders.write("w/.keep", "");
    folders.write("W/.keep", "");

    record_folder_visit(w + "/", kNow);
    record_folder_visit(w, kNow + 1);
    record_folder_visit(upper, kNow + 2);
    record_folder_visit("/", kNow + 3);
    record_folder_visit(folders / "missing", kNow + 4);
    record_folder_visit("", kNow + 5);

    // Six calls leave three entries: the missing and the empty path are skipped, and "w/" and "w"
    // count as one folder with two visits.
    const std::vector<FrecencyEntry> expected = {
        {"/", 1, kNow + 3}, {upper, 1, kNow + 2}, {w, 2, kNow + 1}};
    EXPECT_EQ(load_frecency(), expected);
    EXPECT_TRUE(read_text(data / "frecency.json")
                    .starts_with("[\n  {\n    \"path\": \"/\",\n    \"visits\": 1,\n"
                                 "    \"last_unix\": 1700000003\n  },\n"));

    // The query is trimmed and ignores case, so " w " finds both folders, although recording keeps
    // them apart.
    const auto found = query_frecent_folders(" w ", 10, kNow + 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, w);  // two visits outrank one
    EXPECT_EQ(found[1].path, upper);
    EXPECT_EQ(query_frecent_folders("", 10, kNow).size(), 3u);
    EXPECT_EQ(query_frecent_folders("", 1, kNow).size(), 1u);
}

TEST(FrecencyQuery, ScoreMixesRecencyAndVisits) {
    TempDataDir data;
    data.write("frecency.json", R"([
      {"path": "/today", "visits": 4, "last_unix": 1700000000},
      {"path": "/yesterday", "visits": 1, "last_unix": 1699913600},
      {"path": "/bare"},
      {"visits": 9},
      {"path": 7},
      {"path": "/future", "visits": -3, "last_unix": 1800000000},
      {"path": "/yesterday", "visits": 1, "last_unix": 1699913600}
    ])");
    // The expected scores split into a recency part, 5 at age 0 and 2.5 after one day, and a
    // visits part of twice the square root. Four visits today give 5 + 4 = 9, one visit yesterday
    // gives 2.5 + 2 = 4.5. The repeated "/yesterday" is not added up, a count of -3 reads as 1,
    // and a time in the future counts as age 0.
    const auto rows = query_frecent_folders("", 10, kNow);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].path, "/today");
    EXPECT_DOUBLE_EQ(rows[0].score, 9.0);
    EXPECT_EQ(rows[1].path, "/future");  // 1 visit, age 0
    EXPECT_DOUBLE_EQ(rows[1].score, 7.0);
    EXPECT_EQ(rows[2].path, "/yesterday");
    EXPECT_DOUBLE_EQ(rows[2].score, 4.5);
    EXPECT_EQ(rows[3].path, "/bare");
    EXPECT_EQ(rows[3].visits, 1u);
    EXPECT_EQ(rows[3].last_unix, 0u);
    EXPECT_NEAR(rows[3].score, 2.0, 1e-3);
}

TEST(FrecencyRecord, FileKeepsTheNewest200) {
    TempDataDir data;
    std::string fixture = "[";
    for (int i = 0; i < 200; ++i) {
        if (i > 0) fixture += ",";
        fixture += R"({"path": "/f)" + std::to_string(i) + R"(", "visits": 1, "last_unix": )" +
                   std::to_string(kNow + i) + "}";
    }
    data.write("frecency.json", fixture + "]");
    // The new visit makes 201 entries, so the oldest, "/f0", falls out. The executable's folder
    // serves as the path because it exists.
    record_folder_visit(data.exe_dir(), kNow + 1000);
    const auto entries = load_frecency();
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries.front().path, data.exe_dir());
    EXPECT_EQ(entries[1].path, "/f199");
    EXPECT_EQ(entries.back().path, "/f1");
}

TEST(FrecencyRecord, BrokenFileReadsEmptyAndIsReplaced) {
    // Invalid JSON, valid JSON that is not an array, and an empty file.
    const char* broken[] = {"{not json", R"({"path": "/a"})", ""};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        TempDataDir data;
        data.write("frecency.json", text);
        EXPECT_TRUE(load_frecency().empty());
        record_folder_visit(data.exe_dir(), kNow);
        const std::vector<FrecencyEntry> expected = {{data.exe_dir(), 1, kNow}};
        EXPECT_EQ(load_frecency(), expected);
    }
}

TEST(FrecencyRecord, VisitsSaturate) {
    TempDataDir data;
    // The stored count is the largest 64-bit value; one more visit would wrap to 0 without
    // saturation.
    data.write("frecency.json", "[{\"path\": \"/\", \"visits\": 18446744073709551615}]");
    record_folder_visit("/", kNow);
    ASSERT_EQ(load_frecency().size(), 1u);
    EXPECT_EQ(load_frecency()[0].visits, UINT64_MAX);
}

}  // namespace
}  // namespace tovimar
