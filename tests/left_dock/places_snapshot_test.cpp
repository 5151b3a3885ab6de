/*
 * Drives the plain data behind the dock's places with fixed inputs: how a drive's figures become
 * text and a fill, when two snapshots have the same rows, and how bookmarks and standard folders
 * become entries. Nearly all of it works on values built in place, and the existence check is
 * passed in as a callback, so the bookmark parser needs no real files. The last test instead
 * builds folders in a temporary home and lets the callback ask the disk.
 */
#include "left_dock/places_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/desktop_home.h"

namespace tovimar {
namespace {

using namespace testing;

constexpr uint64_t GiB = 1ull << 30;

TEST(PlacesSnapshot, DriveSizeTextAndBar) {
    // Each space is the total, then the free bytes: 100 GiB with 90 free leaves 10 used, a fill of
    // 0.10. The unit follows the total, so one byte under a GiB is still shown in MB, rounded up
    // to 1024.0. Free above the total counts as nothing used, and a zero total gives a fill of 0
    // instead of a division by zero. A fill of exactly 0.85 does not alarm yet.
    const struct {
        DiskSpace space;
        const char* text;
        double fill;
        bool alarming;
    } cases[] = {
        {{100 * GiB, 90 * GiB}, "10.0/100.0 GB", 0.10, false},
        {{100 * GiB, 10 * GiB}, "90.0/100.0 GB", 0.90, true},
        {{100 * GiB, 15 * GiB}, "85.0/100.0 GB", 0.85, false},
        {{GiB, GiB}, "0.0/1.0 GB", 0.0, false},
        {{GiB - 1, GiB - 1}, "0.0/1024.0 MB", 0.0, false},
        {{2048, 4096}, "0.0/2.0 KB", 0.0, false},
        {{0, 0}, "0/0 B", 0.0, false},
        {{1000, 10}, "990/1000 B", 0.99, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drive_size_text(c.space), c.text);
        EXPECT_NEAR(drive_fill(c.space), c.fill, 1e-9) << c.text;
        EXPECT_EQ(drive_fill_alarming(drive_fill(c.space)), c.alarming) << c.text;
    }
}

TEST(PlacesSnapshot, OnlyNewFiguresKeepTheRows) {
    const PlacesSnapshot before{
        {{"Home", "/home/u"}},
        {},
        {{"/", "/", DiskSpace{100 * GiB, 50 * GiB}}, {"/mnt/net", "/mnt/net (srv)", std::nullopt}},
        {}};
    // Works on a copy of `before`, so a case differs from it by its single change.
    const auto changed = [&](auto change) {
        PlacesSnapshot after = before;
        change(after);
        return after;
    };
    const struct {
        const char* what;
        PlacesSnapshot after;
        // A new free figure keeps the rows, but losing the reading altogether does not, even
        // though path and label stay equal.
        bool same_rows;
    } cases[] = {
        {"free space", changed([](PlacesSnapshot& s) { s.drives[0].space->free -= GiB; }), true},
        {"space gone", changed([](PlacesSnapshot& s) { s.drives[0].space.reset(); }), false},
        {"drive added", changed([](PlacesSnapshot& s) {
             s.drives.push_back({"/media/usb", "/media/usb", {}});
         }),
         false},
        {"label", changed([](PlacesSnapshot& s) { s.drives[1].display = "/mnt/net"; }), false},
        {"location", changed([](PlacesSnapshot& s) { s.locations.clear(); }), false},
        {"remote host", changed([](PlacesSnapshot& s) {
             s.remote.push_back({"h", "h", "sftp://h"});
         }),
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(same_place_rows(before, c.after), c.same_rows) << c.what;
}

TEST(PlacesSnapshot, BookmarkUrlsAndTexts) {
    const struct {
        RemoteBookmark bookmark;
        const char* url;
        const char* text;
    } cases[] = {
        {{"Box", "h1", 22, "ann", "", "data"}, "sftp://ann@h1:22/~/data", "Box"},
        {{"Srv", "h2", 2222, "bob", "", "/srv"}, "sftp://bob@h2:2222/srv", "Srv"},
        {{"", "h3", 7, "cy", "", ""}, "sftp://cy@h3:7/~", "h3"},
    };
    // An absolute folder follows the port directly, while a relative or empty one goes below `/~`:
    // "data" on port 22 becomes `:22/~/data`. A bookmark without a name shows its host.
    for (const auto& c : cases) {
        const PlaceBookmark place = place_bookmark(c.bookmark);
        EXPECT_EQ(place.url, c.url);
        EXPECT_EQ(place.text, c.text);
        EXPECT_EQ(place.host, c.bookmark.host);
    }
}

TEST(PlacesSnapshot, GtkBookmarksOfExistingFoldersOnly) {
    const auto exists = [](const std::string& path) { return path != "/gone"; };
    // Percent escapes are decoded and the text after the space is the label; without one, the last
    // path component serves, or "/" for the root. The missing folder and the sftp line are
    // dropped.
    const std::string text =
        "file:///srv/My%20Files Work\n"
        "file:///home/u/music\n"
        "file:///gone Gone\n"
        "sftp://host/path Remote\n"
        "file:///\n";
    const std::vector<GtkBookmark> expected{
        {"Work", "/srv/My Files"}, {"music", "/home/u/music"}, {"/", "/"}};
    EXPECT_EQ(parse_gtk_bookmarks(text, exists), expected);
}

TEST(PlacesSnapshot, LocationsThatExistUnderHome) {
    DesktopHome home;
    std::filesystem::create_directories(home.root / "home/Downloads");
    std::filesystem::create_directories(home.root / "home/Music");
    const auto exists = [](const std::string& path) { return std::filesystem::exists(path); };
    const std::vector<PlaceLocation> expected{{"Home", home.root / "home"},
                                              {"Downloads", home.root / "home/Downloads"},
                                              {"Music", home.root / "home/Music"}};
    EXPECT_EQ(existing_locations(exists), expected);
    // Without HOME there is no base to build paths on, so even the Home entry goes.
    home.env.set("HOME", std::nullopt);
    EXPECT_TRUE(existing_locations(exists).empty());
}

}  // namespace
}  // namespace tovimar
