/*
 * Writes visited folders to a temporary data folder and files to another, reads both with
 * read_spotter_source and checks the rows that build_spotter_candidates makes for a query. Reading
 * gathers a pool: the folder's own rows first, then rows from inside its sub-folders, with a limit
 * on both the sub-folders and the rows of each. Building puts the frecency rows before the pool
 * rows, keeps those that match the query and stops at 100. The data must be written before the
 * source is read.
 */
#include "workspace/spotter_candidates.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDataDir;
using testing::TempDir;

// Pads to two digits so that sorting by name is also sorting by number; this holds up to 99.
std::string two_digits(size_t i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// Frecency rows for /f/a00 … /f/a{count-1}; the earlier ones visited more.
void write_frecency(const TempDataDir& data, size_t count) {
    std::string json = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) json += ",";
        // Visits fall from 100 by one per row and the last visit is the same for all, so the
        // ranking follows the index.
        json += R"({"path": "/f/a)" + two_digits(i) + R"(", "visits": )" +
                std::to_string(100 - i) + R"(, "last_unix": 0})";
    }
    data.write("frecency.json", json + "]");
}

TEST(SpotterCandidates, OnlyTheFirstFortySubFoldersAndThirtyRowsEach) {
    TempDataDir data;
    TempDir dir;
    for (size_t i = 0; i < 45; ++i) dir.write("d" + two_digits(i) + "/inner", "");
    // With "inner" this makes 36 files in d00, six more than are taken from one sub-folder.
    for (size_t i = 0; i < 35; ++i) dir.write("d00/more" + two_digits(i), "");
    const SpotterSource source = read_spotter_source(dir.path() + "/", true, true);
    // 45 folder rows, 30 rows of d00, one row from each of d01 … d39
    ASSERT_EQ(source.pool.size(), 45u + 30u + 39u);
    EXPECT_EQ(source.pool[44].name, "d44");
    EXPECT_EQ(source.pool.back().path, dir / "d39/inner");
    // d40 to d44 still have their own rows in the pool; the closing '/' in the search text limits
    // the check to rows from inside d40.
    for (const SpotterCandidate& row : source.pool) {
        EXPECT_EQ(row.path.find("/d40/"), std::string::npos) << row.path;
    }
}

TEST(SpotterCandidates, FrecencyRowsComeFirstAndTheListStopsAtAHundred) {
    TempDataDir data;
    TempDir dir;
    // Of these 30 rows only 24 are used, which leaves 100 − 24 = 76 places for the 90 files.
    write_frecency(data, 30);
    for (size_t i = 0; i < 90; ++i) dir.write("file" + two_digits(i), "");
    const SpotterSource source = read_spotter_source(dir.path() + "/", true, true);
    const std::vector<SpotterCandidate> rows = build_spotter_candidates(source, "", 0);
    ASSERT_EQ(rows.size(), 100u);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(rows[i].path, "/f/a" + two_digits(i));
        EXPECT_EQ(rows[i].name, "a" + two_digits(i));
        EXPECT_TRUE(rows[i].is_dir && rows[i].score);
    }
    EXPECT_EQ(*rows[0].score, 25u);  // 5 / 1 + 2 × √100
    EXPECT_EQ(rows[24].name, "file00");
    EXPECT_FALSE(rows[24].score);
}

TEST(SpotterCandidates, ATypedQueryKeepsMatchingFrecencyRowsAndFolderRows) {
    TempDataDir data;
    TempDir dir;
    // Rows without a visit count or a last visit are still read.
    data.write("frecency.json", R"([{"path": "/f/Docs", "visits": 3}, {"path": "/f/music"},
        {"path": "/"}])");
    dir.write("docs/a.txt", "");
    dir.write("src/readme.DOC", "");
    dir.write("src/main.cpp", "");
    dir.write("notes.txt", "");
    const SpotterSource source = read_spotter_source(dir.path() + "/", true, true);
    const std::vector<SpotterCandidate> rows = build_spotter_candidates(source, "doc", 0);
    std::vector<std::string> paths;
    for (const SpotterCandidate& row : rows) paths.push_back(row.path);
    // Case is ignored, and a.txt matches through its folder "docs", not through its own name. The
    // frecency row for music is filtered out like any other.
    EXPECT_EQ(paths, (std::vector<std::string>{"/f/Docs", dir / "docs", dir / "docs/a.txt",
                                               dir / "src/readme.DOC"}));
    const std::vector<SpotterCandidate> all = build_spotter_candidates(source, "", 0);
    EXPECT_EQ(all[2].name, "/");  // a folder without a last component shows its path
}

}  // namespace
}  // namespace tovimar
