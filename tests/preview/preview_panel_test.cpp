/*
 * Drives a preview panel without a window, by moving pane cursors and asking what it would show.
 * The body target and the header path are asked for separately, because pins and missing panes
 * affect them differently. Archive and remote files first give a waiting notice and start a
 * background copy, which must be polled before the result can be seen. The remaining tests step
 * through pages and video seconds, reset the panel for a new item and drag the details area.
 */
#include "preview/preview_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ops/archive_listing.h"
#include "ops/archive_preview.h"
#include "support/preview_fixture_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"
#include "workspace/center_test_support.h"

namespace tovimar {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// The panel and the shell share one selection model, so a change of the active pane in the model
// reaches both. The model is declared before the shell, whose initializer uses it.
struct PanelFixture {
    testing::TempDataDir data;
    std::shared_ptr<PaneSelection> model = std::make_shared<PaneSelection>();
    std::shared_ptr<CenterShell> shell =
        std::make_shared<CenterShell>(model, testing::located_pane_factory(model), "/");
    PreviewPanel panel;
    PanelFixture() {
        model->active_pane_id = "mid-right";
        panel.pane_selection = model;
        panel.center = shell;
        panel.left_slot_pane = shell->left_slot;
        panel.right_slot_pane = shell->right_slot;
    }
    // Sets the cursor only. A test of a remote or archive pane must set the location source
    // itself, and the pane id must exist because the result is dereferenced unchecked.
    void put_cursor(const std::string& pane_id, std::string path, bool is_dir) {
        shell->pane_entity_by_id(pane_id)->select.cursor = PaneItemRef{std::move(path), is_dir};
    }
};

TEST(PreviewPanelTarget, FollowsTheActivePaneCursor) {
    TempDir dir;
    const std::string file = dir.write("real.txt", "x");
    // A file target carries the path as shown and the path to read. They differ for this link, and
    // for a missing file both are the shown path.
    ASSERT_EQ(::symlink(file.c_str(), (dir / "alias.txt").c_str()), 0);
    PanelFixture f;
    EXPECT_EQ(preview_location_notice(f.panel), PreviewTarget{PreviewNothing{}});
    EXPECT_EQ(preview_target_path(f.panel), std::nullopt);

    f.put_cursor("mid-right", dir.path(), true);
    EXPECT_EQ(preview_location_notice(f.panel), PreviewTarget{PreviewFolder{dir.path()}});

    f.put_cursor("mid-right", dir / "alias.txt", false);
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewFile{dir / "alias.txt", file}));
    f.put_cursor("mid-right", dir / "missing.txt", false);
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewFile{dir / "missing.txt", dir / "missing.txt"}));

    // The cursor path stays the same kind of value as for a local pane; the source is what turns
    // it into an sftp address and makes a directory a notice instead of a folder.
    f.shell->pane_entity_by_id("mid-right")->location.source =
        RemoteFolderSource{RemoteTarget{"h", "u", "", "", "/srv", 22}};
    f.put_cursor("mid-right", "/srv/logs", true);
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewNotice{
                  "Remote directory",
                  "sftp://u@h:22/srv/logs\n\nRemote directories cannot be previewed."}));
}

TEST(PreviewPanelTarget, SlotPanesServeWhenTheCentreHasNoSuchPane) {
    PanelFixture f;
    f.put_cursor("mid-left", "/left.txt", false);
    f.put_cursor("mid-right", "/right.txt", false);
    f.model->active_pane_id = "gone";
    // The centre lives: the body falls back to the left slot, the header path does not.
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewFile{"/left.txt", "/left.txt"}));
    EXPECT_EQ(preview_target_path(f.panel), std::nullopt);
    // Only the panel lets go of the shell. The fixture still holds it, so the slot panes stay
    // alive and can answer for the header path.
    f.panel.center.reset();
    f.model->active_pane_id = "mid-right";
    EXPECT_EQ(preview_target_path(f.panel), "/right.txt");
}

TEST(PreviewPanelPin, ChangesTheHeaderPathButNotTheBody) {
    PanelFixture f;
    f.put_cursor("mid-right", "/a.txt", false);
    // The pin keeps the path under the cursor at this moment, so the header stays on "/a.txt"
    // while the body follows the cursor to "/b.txt". The second toggle returns the header to the
    // cursor.
    toggle_preview_pin(f.panel);
    f.put_cursor("mid-right", "/b.txt", false);
    EXPECT_EQ(preview_target_path(f.panel), "/a.txt");
    EXPECT_EQ(preview_location_notice(f.panel), PreviewTarget(PreviewFile{"/b.txt", "/b.txt"}));
    toggle_preview_pin(f.panel);
    EXPECT_EQ(preview_target_path(f.panel), "/b.txt");
}

// Polls the panel's cache copies until none runs (ten seconds at most).
void finish_fetches(PreviewPanel& panel) {
    // 1000 rounds with a pause of 10 ms make the ten seconds. Polling is what the loop relies on
    // to empty the running lists.
    for (int i = 0; i < 1000; ++i) {
        poll_preview_panel_fetches(panel);
        if (panel.archive_fetches.running.empty() && panel.remote_fetches.running.empty()) return;
        ::usleep(10'000);
    }
    // FAIL returns from this helper only, so the calling test records the failure and still goes
    // on.
    FAIL() << "a cache copy never finished";
}

TEST(PreviewPanelTarget, ArchiveEntriesAreExtractedOnceAndFailuresStay) {
    PanelFixture f;
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"docs/a.txt", "one"}}));
    // Cursor paths in this pane are entry names within the archive, not paths on disk.
    f.shell->pane_entity_by_id("mid-right")->location.source = ArchiveFolderSource{zip, "docs"};
    const std::string url = archive_url(zip, "docs/a.txt");

    f.put_cursor("mid-right", "docs", true);
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewNotice{
                  "Archive directory",
                  archive_url(zip, "docs") +
                      "\n\nArchives are a read-only view; Enter opens the directory."}));
    f.put_cursor("mid-right", "docs/a.txt", false);
    const PreviewTarget waiting{
        PreviewNotice{"Archive preview", url + "\n\nExtracting to temporary cache..."}};
    EXPECT_EQ(preview_location_notice(f.panel), waiting);
    EXPECT_EQ(f.panel.archive_fetches.running.size(), 1u);
    // Asking again starts no second copy (the first may have finished by then).
    const PreviewTarget again = preview_location_notice(f.panel);
    EXPECT_LE(f.panel.archive_fetches.running.size(), 1u);
    // Both answers are allowed because the copy runs in the background: still waiting, or already
    // the extracted file.
    if (again != waiting) EXPECT_TRUE(std::holds_alternative<PreviewFile>(again));
    finish_fetches(f.panel);
    // The shown path stays the archive address, while the path to read is the cached copy. The
    // cached path is dereferenced, so this must follow finish_fetches.
    EXPECT_EQ(preview_location_notice(f.panel),
              PreviewTarget(PreviewFile{url, *cached_archive_entry_path(zip, "docs/a.txt")}));

    // The archive has no such entry. The failure is kept for that key, so asking again gives the
    // same notice instead of starting the extraction anew.
    f.put_cursor("mid-right", "docs/none.txt", false);
    preview_location_notice(f.panel);
    finish_fetches(f.panel);
    const PreviewTarget failed = preview_location_notice(f.panel);
    ASSERT_TRUE(std::holds_alternative<PreviewNotice>(failed));
    EXPECT_EQ(std::get<PreviewNotice>(failed).title, "Archive preview");
    EXPECT_NE(std::get<PreviewNotice>(failed).body, std::get<PreviewNotice>(waiting).body);
    EXPECT_TRUE(f.panel.archive_fetches.running.empty()) << "a failed key starts no new job";
    EXPECT_EQ(preview_location_notice(f.panel), failed);
}

TEST(PreviewPanelTarget, ARemoteFileStartsOneDownloadAndKeepsItsFailure) {
    PanelFixture f;
    // Nothing listens on port 1: the download fails at once.
    f.shell->pane_entity_by_id("mid-right")->location.source =
        RemoteFolderSource{RemoteTarget{"127.0.0.1", "u", "", "", "/srv", 1}};
    f.put_cursor("mid-right", "/srv/a.txt", false);
    const PreviewTarget waiting{PreviewNotice{
        "Remote preview", "sftp://u@127.0.0.1:1/srv/a.txt\n\nDownloading to temporary cache..."}};
    EXPECT_EQ(preview_location_notice(f.panel), waiting);
    EXPECT_EQ(f.panel.remote_fetches.running.size(), 1u);
    // Asking again starts no second download (the first may have failed by then).
    (void)preview_location_notice(f.panel);
    EXPECT_LE(f.panel.remote_fetches.running.size(), 1u);
    finish_fetches(f.panel);
    const PreviewTarget failed = preview_location_notice(f.panel);
    ASSERT_TRUE(std::holds_alternative<PreviewNotice>(failed));
    // Only the address at the start is compared, since the reason after it comes from the failed
    // connection.
    EXPECT_TRUE(
        std::get<PreviewNotice>(failed).body.starts_with("sftp://u@127.0.0.1:1/srv/a.txt\n\n"));
    EXPECT_NE(failed, waiting);
    EXPECT_TRUE(f.panel.remote_fetches.running.empty());
}

TEST(PreviewPanelSteps, VideoSecondsTextPagesAndSaturation) {
    PreviewPanel panel;
    // A step moves the video second and the text page together. The seconds go 1, 6, 11 and back
    // to 6, 1, 0, where the last step stops at zero instead of wrapping. The text page stops at 2
    // going forward and at 1 going back.
    panel.text_page_count = 2;
    std::vector<uint32_t> seconds{panel.frame_secs};
    // The comma expression takes the step first and then yields the new second.
    for (int i = 0; i < 2; ++i) seconds.push_back((preview_step_forward(panel), panel.frame_secs));
    EXPECT_EQ(panel.text_page, 2u);
    for (int i = 0; i < 3; ++i) seconds.push_back((preview_step_back(panel), panel.frame_secs));
    EXPECT_EQ(seconds, (std::vector<uint32_t>{1, 6, 11, 6, 1, 0}));
    EXPECT_EQ(panel.text_page, 1u);
    // Two below the 32-bit maximum, so adding 5 must stop at 4294967295 instead of wrapping to a
    // small number.
    panel.frame_secs = 4'294'967'293u;
    preview_step_forward(panel);
    EXPECT_EQ(panel.frame_secs, 4'294'967'295u);
}

TEST(PreviewPanelSteps, PagesPastTheEstimateOnlyWithARendererOnPath) {
    TempDir tools;
    const std::string renderer = tools.write("pdftoppm", "#!/bin/sh\n");
    // An executable of this name on PATH is enough for paging past the estimate, even though the
    // script does nothing.
    ASSERT_EQ(::chmod(renderer.c_str(), 0755), 0);
    TempDir empty;
    // Three steps from page 1 ask for page 4 of an estimated 3. Without a renderer the page stays
    // at 3; with one, both the page and the count become 4.
    const struct Case {
        std::string path;
        uint32_t page, count;
    } cases[] = {{empty.path(), 3, 3}, {tools.path(), 4, 4}};
    for (const auto& c : cases) {
        // Created inside the loop so that each case works with its own PATH, set before the panel
        // is filled.
        ScopedEnv env;
        env.set("PATH", c.path);
        PreviewPanel panel;
        reset_pdf_preview(panel, "three", testing::preview_fixture("three-pages.pdf"));
        ASSERT_EQ(panel.page_count, 3u);
        for (int i = 0; i < 3; ++i) preview_step_forward(panel);
        EXPECT_EQ(panel.page, c.page) << c.path;
        EXPECT_EQ(panel.page_count, c.count) << c.path;
    }
}

TEST(PreviewPanelSteps, AResetHappensOnlyWhenTheItemChanges) {
    PreviewPanel panel;
    const std::string pdf = testing::preview_fixture("count-3-10.pdf");
    reset_pdf_preview(panel, "doc", pdf);
    EXPECT_EQ(panel.page_count, 10u);
    preview_step_forward(panel);
    panel.note = "rendered";
    // The key "doc" is unchanged, so the page and the note survive the second call.
    reset_pdf_preview(panel, "doc", pdf);
    EXPECT_EQ(panel.page, 2u);
    EXPECT_EQ(panel.note, "rendered");
    // A new key clears the page, the second and the note even though the file cannot be read, and
    // the count falls back to 1.
    reset_pdf_preview(panel, "other", "/no/such/file.pdf");
    EXPECT_EQ(panel.page, 1u);
    EXPECT_EQ(panel.frame_secs, 1u);
    EXPECT_EQ(panel.page_count, 1u);
    EXPECT_EQ(panel.note, "");
}

TEST(PreviewPanelDetails, ResizerDragClampsAndModeSwitchesOnlyOnChange) {
    PreviewPanel panel;
    // Moving the pointer up makes the details area taller: 500 to 100 hits the upper limit of 560,
    // and 700 hits the lower limit of 64.
    begin_details_drag(panel, 500);
    drag_details_to(panel, 100);
    EXPECT_EQ(panel.details_height, 560.0f);
    drag_details_to(panel, 700);
    EXPECT_EQ(panel.details_height, 64.0f);
    end_details_drag(panel);
    // Once the drag has ended, further moves are refused and report false.
    EXPECT_FALSE(drag_details_to(panel, 0));
    // False means nothing changed, as a new panel is already in this mode.
    EXPECT_FALSE(set_preview_mode(panel, PreviewMode::Preview));
    EXPECT_TRUE(set_preview_mode(panel, PreviewMode::DiskUsage));
}

}  // namespace
}  // namespace tovimar
