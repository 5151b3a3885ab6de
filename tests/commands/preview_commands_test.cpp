/*
 * Drives the quick look card and the preview panel's page step through the commands, on real
 * folders, ZIP files and a remote target that refuses connections. Opening the card with
 * toggle_quick_look starts a background job when the cursor is on an archive entry or remote file
 * without a local copy. poll_quick_look_extracts has to be called until the running list is empty
 * before the result can be read. quick_look_item then combines the pane's cursor with the card's
 * state into a display path, a local file and a notice.
 */
#include "commands/preview_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "command_fixture.h"
#include "commands/navigation_commands.h"
#include "ops/archive_listing.h"
#include "ops/archive_preview.h"
#include "preview/quick_look.h"
#include "remote/remote_preview_cache.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// A plain struct rather than a test fixture class, so each TEST creates it as a local variable.
struct QuickLookFixture : CommandFixture {
    QuickLookFixture() {
        // The leading zero makes name order equal number order, so f03.txt is row 3 of 10 and the
        // counter reads "3 / 10".
        for (int i = 1; i <= 10; ++i)
            dir.write((i < 10 ? "f0" : "f") + std::to_string(i) + ".txt", "x");
        point_at("f03.txt");
    }
    // Worked out anew on each call, so it follows the cursor without the card being told.
    QuickLookItem item() { return quick_look_item(pane(), state.quick_look); }
};

TEST(QuickLookCommand, OpensCentredOnTheCursorRowAndFollowsIt) {
    QuickLookFixture f;
    toggle_quick_look(f.state);
    EXPECT_TRUE(f.state.quick_look_open);
    EXPECT_EQ(f.status(), "quick look - Esc closes");
    EXPECT_EQ(f.item().counter, "3 / 10");
    EXPECT_EQ(quick_look_title(f.item().display), "f03.txt");
    // The card is centred: (1613 - 1013) / 2 = 300 across and (1000 - 720) / 2 = 140 down.
    EXPECT_EQ(place_quick_look_card(f.state.quick_look, 1613, 1000),
              (FloatGeom{300, 140, 1013, 720}));

    // The user moves the card; cursor moves keep it there.
    float_begin_move(f.state.quick_look.card, {400, 150});
    // The pointer goes from (400, 150) to (420, 170), so the card shifts by 20 both ways, from
    // (300, 140) to (320, 160).
    float_drag_update(f.state.quick_look.card, {420, 170});
    float_end_drag(f.state.quick_look.card);
    step_cursor(f.state, 1);
    EXPECT_EQ(f.item().counter, "4 / 10");
    EXPECT_EQ(place_quick_look_card(f.state.quick_look, 1613, 1000),
              (FloatGeom{320, 160, 1013, 720}));
    // Stands for the first key of the two-key jump; the "e" that follows then goes to the last
    // row.
    f.state.goto_prefix_pending = true;
    ASSERT_TRUE(route_prompt_key(f.state, "e"));
    EXPECT_EQ(f.item().counter, "10 / 10");

    toggle_quick_look(f.state);
    EXPECT_FALSE(f.state.quick_look_open);
    EXPECT_EQ(f.status(), "quick look closed");
    // Every opening starts centred again, at a small window's corner margin.
    toggle_quick_look(f.state);
    // Centring a 1013 by 720 card in 600 by 400 would give negative positions, so both are held at
    // 8. The card's size is not reduced.
    EXPECT_EQ(place_quick_look_card(f.state.quick_look, 600, 400), (FloatGeom{8, 8, 1013, 720}));
}

TEST(QuickLookCommand, RefusesWithoutACursorItem) {
    CommandFixture f;
    f.pane().select.cursor.reset();
    toggle_quick_look(f.state);
    EXPECT_FALSE(f.state.quick_look_open);
    EXPECT_EQ(f.status(), "no file selected");
}

TEST(QuickLookCard, FolderLinesTitleSubtitleAndOutsidePresses) {
    CommandFixture f;
    // Together with the ten folders below this makes 200 entries, well above the 80 lines the card
    // lists.
    for (int i = 0; i < 190; ++i) f.dir.write("big/file" + std::to_string(i), "");
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(::mkdir((f.dir / "big/sub" + std::to_string(i)).c_str(), 0755), 0);
    const auto lines = quick_look_folder_lines(f.dir / "big");
    EXPECT_EQ(lines.size(), 80u);
    // How many folders are among the 80 lines is left open. The test only demands that the lines
    // ending in a slash are as many as those naming a sub folder.
    const auto folders = std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.back() == '/'; });
    const auto subs = std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("sub", 0) == 0; });
    EXPECT_EQ(folders, subs);
    EXPECT_TRUE(quick_look_folder_lines(f.dir / "missing").empty());

    // A backslash is an ordinary character in a file name here, so only the slash separates the
    // folder from the title.
    EXPECT_EQ(quick_look_title("/home/a\\b.txt"), "a\\b.txt");
    EXPECT_EQ(quick_look_subtitle(f.dir / "missing"), std::nullopt);
    const std::string file = f.dir.write("five.txt", "12345");
    EXPECT_EQ(quick_look_subtitle(file)->rfind("5 B \u00b7 ", 0), 0u);

    // Covers x from 100 to 599 and y from 100 to 499. The right and bottom edges are exclusive: a
    // press at y = 500, which is 100 + 400, is already outside.
    const FloatGeom card{100, 100, 500, 400};
    EXPECT_TRUE(press_closes_quick_look(card, 99, 150));
    EXPECT_TRUE(press_closes_quick_look(card, 300, 500));
    EXPECT_FALSE(press_closes_quick_look(card, 100, 100));
    EXPECT_FALSE(press_closes_quick_look(card, 599, 499));
}

// A remote file is downloaded into the preview cache and shown from there; a failed download
// says why in the card, and opening again starts no second job.
TEST(QuickLookCard, RemoteFilesComeThroughThePreviewCache) {
    CommandFixture f;
    const RemoteTarget unreachable{"127.0.0.1", "u", "", "", "/srv", 1};  // nothing listens there
    f.pane().location.source = RemoteFolderSource{unreachable};
    f.pane().listing.remote_rows = {RemoteEntry{"a.txt", "/srv/a.txt", "-rw-r--r--", "Jan 1 10:00", 3, false},
                                    RemoteEntry{"b.txt", "/srv/b.txt", "-rw-r--r--", "Jan 1 10:00", 3, false}};
    // The cache file depends on the target, path, size and time. The size 3 and "Jan 1 10:00" have
    // to match the row above, or the item would not find this copy.
    const RemotePreviewFile cached =
        remote_preview_cache_file(unreachable, "/srv/a.txt", 3, "Jan 1 10:00");
    std::filesystem::create_directories(std::filesystem::path(cached.path).parent_path());
    std::ofstream(cached.path) << "one";
    f.pane().select.cursor = PaneItemRef{"/srv/a.txt", false};
    QuickLookItem item = quick_look_item(f.pane(), f.state.quick_look);
    EXPECT_EQ(item.display, "sftp://u@127.0.0.1:1/srv/a.txt");
    EXPECT_EQ(item.local, cached.path);

    f.pane().select.cursor = PaneItemRef{"/srv/b.txt", false};
    toggle_quick_look(f.state);
    EXPECT_EQ(f.state.quick_look.downloads.running.size(), 1u);
    EXPECT_EQ(quick_look_item(f.pane(), f.state.quick_look).notice, "Downloading to temporary cache...");
    // Waits at most 3000 * 10 ms = 30 seconds, so a download that hangs fails the checks below
    // instead of blocking the run.
    for (int i = 0; i < 3000 && !f.state.quick_look.downloads.running.empty(); ++i) {
        poll_quick_look_extracts(f.state.quick_look);
        ::usleep(10'000);
    }
    item = quick_look_item(f.pane(), f.state.quick_look);
    EXPECT_EQ(item.local, std::nullopt);
    ASSERT_TRUE(item.notice.has_value());
    EXPECT_NE(item.notice->find("Connection refused"), std::string::npos) << *item.notice;
    // Closes the card and opens it again on the same file. The kept failure is what prevents
    // another download.
    toggle_quick_look(f.state);
    toggle_quick_look(f.state);
    EXPECT_TRUE(f.state.quick_look.downloads.running.empty());
}

TEST(QuickLookCard, ArchiveEntriesAreExtractedOnOpeningAndFailuresStay) {
    CommandFixture f;
    const std::string zip = f.dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"a.txt", "one"}}));
    f.pane().location.source = ArchiveFolderSource{zip, ""};
    const auto finish = [&] {
        // The same kind of wait as for downloads, limited to 1000 * 10 ms = 10 seconds.
        for (int i = 0; i < 1000 && !f.state.quick_look.extracts.running.empty(); ++i) {
            poll_quick_look_extracts(f.state.quick_look);
            ::usleep(10'000);
        }
    };
    const struct Case {
        std::string entry;
        // none.txt is not in the archive, so its extraction starts like any other and then fails.
        bool extracted;
    } cases[] = {{"a.txt", true}, {"none.txt", false}};
    for (const Case& c : cases) {
        f.pane().select.cursor = PaneItemRef{c.entry, false};
        toggle_quick_look(f.state);
        EXPECT_EQ(f.state.quick_look.extracts.running.size(), 1u) << c.entry;
        finish();
        const QuickLookItem item = quick_look_item(f.pane(), f.state.quick_look);
        EXPECT_EQ(item.display, archive_url(zip, c.entry));
        // Exactly one of the two is set once the job is done: the local copy or the notice.
        EXPECT_EQ(item.local.has_value(), c.extracted) << c.entry;
        EXPECT_EQ(item.notice.has_value(), !c.extracted) << c.entry;
        if (!c.extracted) {
            EXPECT_TRUE(item.notice->starts_with("extract failed: ")) << *item.notice;
        }
        // Opening again starts no second job: the copy is there, or the failure stays.
        toggle_quick_look(f.state);
        toggle_quick_look(f.state);
        EXPECT_TRUE(f.state.quick_look.extracts.running.empty());
        // Closes the card, so that the first toggle of the next case opens it.
        toggle_quick_look(f.state);
    }
}

TEST(QuickLookCard, AnEntryBeingCopiedSaysSo) {
    CommandFixture f;
    const std::string zip = f.dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"a.txt", "one"}}));
    f.pane().location.source = ArchiveFolderSource{zip, ""};
    f.pane().select.cursor = PaneItemRef{"a.txt", false};
    EXPECT_EQ(quick_look_item(f.pane(), f.state.quick_look).notice,
              "archive entry extracting to temp cache - see right preview dock");
    // Entered by hand in place of a real job. The notice depends on this key alone, and without it
    // the text points to the preview dock.
    f.state.quick_look.extracts.pending.insert(archive_extract_key(zip, "a.txt"));
    EXPECT_EQ(quick_look_item(f.pane(), f.state.quick_look).notice,
              "Extracting to temporary cache\u2026");
}

TEST(PreviewPageStep, StepsThePanelAndSaysSo) {
    CommandFixture f;
    // The panel is not docked yet, so the step changes nothing: the position stays at 1 second.
    preview_page_step(f.state, true);
    EXPECT_EQ(f.state.preview_panel.frame_secs, 1u);
    EXPECT_EQ(f.status(), "preview panel unavailable");
    f.state.preview_panel.docked = true;
    preview_page_step(f.state, true);
    // One step is 5 seconds, from 1 to 6, and the step back returns to 1.
    EXPECT_EQ(f.state.preview_panel.frame_secs, 6u);
    EXPECT_EQ(f.status(), "preview: next page/frame");
    preview_page_step(f.state, false);
    EXPECT_EQ(f.state.preview_panel.frame_secs, 1u);
    EXPECT_EQ(f.status(), "preview: prev page/frame");
}

}  // namespace
}  // namespace tovimar
