/*
 * Extracts and compresses real archives through the pane commands and the background tasks behind
 * them. InlineLink takes the jobs a pane hands to the workspace and polls each task until it ends,
 * so the files and the activity row are final once a call returns. ArchiveFixture connects that
 * link to the state, and the tests read results from disk, the last task and the status line.
 */
#include "commands/archive_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "commands/command_fixture.h"
#include "data/text_format.h"
#include "pane/pane_archive_actions.h"
#include "support/scratch_volume.h"
#include "support/zip_fixtures.h"
#include "workspace/archive_tasks.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::read_text;

// Runs each job the way the controller does: begins its task, then polls until it ended.
struct InlineLink : PaneWorkspaceLink {
    // Set by ArchiveFixture before any job runs; the job methods dereference it unchecked.
    WorkspaceState* state = nullptr;
    void extract_archives(std::vector<ArchiveExtraction> extractions) override {
        std::optional<ExtractTask> task = begin_extract_task(*state, extractions, note_now());
        // When no task was begun the optional is empty and the loop is skipped, leaving the state
        // as the begin call set it.
        while (task && !poll_extract_task(*state, *task, note_now())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void compress_selection(std::vector<std::string> paths, std::string archive) override {
        std::optional<CompressTask> task =
            begin_compress_task(*state, std::move(paths), std::move(archive), note_now());
        while (task && !poll_compress_task(*state, *task, note_now())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void drop_items(std::string, PaneDrop) override {}
    void open_file(std::string) override {}
    void prompt_folder(std::string, std::function<void(std::optional<std::string>)>) override {}
};

struct ArchiveFixture : CommandFixture {
    std::shared_ptr<InlineLink> link = std::make_shared<InlineLink>();
    // Both directions are needed: the link works on the fixture's state, and the state hands its
    // jobs to the link.
    ArchiveFixture() {
        link->state = &state;
        state.pane_link = link;
    }
    // Needs at least one task in the list, since back() on an empty one is undefined.
    const BackgroundTask& last_task() const { return state.activity.tasks().back(); }
};

TEST(ExtractSelectedArchives, EachArchiveIntoAFreeFolderBesideIt) {
    ArchiveFixture f;
    ASSERT_TRUE(testing::write_zip(f.dir / "photos.zip", {{"a.jpg", "A"}}));
    ASSERT_TRUE(testing::write_zip(f.dir / "docs.zip", {{"d.txt", "D"}}));
    // Occupies the folder photos.zip would unpack into, so the extraction has to take "photos
    // (1)", while docs.zip gets plain "docs".
    f.dir.write("photos/keep.txt", "taken");
    f.dir.write("notes.txt", "n");
    refresh_pane(f.pane());
    // The text file between the archives is passed over: the title says 2 archives and the total
    // adds up only their two sizes.
    f.pane().select.selection = {{f.dir / "photos.zip", false},
                                 {f.dir / "notes.txt", false},
                                 {f.dir / "docs.zip", false}};
    extract_selected_archives(f.state, note_now());
    EXPECT_EQ(read_text(f.dir / "photos (1)/a.jpg"), "A");
    EXPECT_EQ(read_text(f.dir / "docs/d.txt"), "D");
    EXPECT_EQ(f.last_task().title, "extract 2 archives");
    EXPECT_EQ(f.last_task().kind_label, "Extract");
    EXPECT_EQ(f.last_task().state, TaskState::Done);
    // The row counts in archive bytes read and tells the entries written.
    const uint64_t archives =
        std::filesystem::file_size(f.dir / "photos.zip") + std::filesystem::file_size(f.dir / "docs.zip");
    EXPECT_EQ(f.last_task().total, archives);
    EXPECT_EQ(f.last_task().done, archives);
    EXPECT_EQ(f.last_task().output,
              format_size(archives) + " of " + format_size(archives) + " \u00b7 2 entries");
}

TEST(ExtractSelectedArchives, SaysWhyNothingStarts) {
    ArchiveFixture f;
    f.dir.write("notes.txt", "n");
    // With neither a selection nor a cursor there is no file at all; with the cursor on notes.txt
    // there is one, but it is no archive. The two cases give different messages.
    f.pane().select.cursor.reset();
    extract_selected_archives(f.state, note_now());
    EXPECT_EQ(f.status(), "no file selected");
    f.point_at("notes.txt");
    extract_selected_archives(f.state, note_now());
    EXPECT_EQ(f.status(), "no archive to extract");
    EXPECT_TRUE(f.state.activity.tasks().empty());
}

TEST(ArchiveTasks, FailuresJoinAndCompressNamesItsTarget) {
    ArchiveFixture f;
    const std::string bad = f.dir.write("bad.zip", "junk");
    const std::string good = f.dir / "good.zip";
    ASSERT_TRUE(testing::write_zip(good, {{"g.txt", "G"}}));
    // The broken archive comes first, to show that its failure does not keep the next one from
    // being extracted.
    f.link->extract_archives({{bad, f.dir / "bad"}, {good, f.dir / "good"}});
    EXPECT_EQ(f.last_task().state, TaskState::Failed);
    EXPECT_TRUE(f.last_task().status.starts_with(bad + ": ")) << f.last_task().status;
    // Only one archive failed, so the status holds a single message and no separator.
    EXPECT_EQ(f.last_task().status.find("; "), std::string::npos);
    EXPECT_EQ(read_text(f.dir / "good/g.txt"), "G");

    f.link->compress_selection({f.dir / "good", bad}, f.dir / "both.zip");
    EXPECT_EQ(f.last_task().title, "compress to both.zip");
    EXPECT_EQ(f.last_task().state, TaskState::Done);
    // Entries are named from each item's own folder down, not by full path, and a folder gets an
    // entry of its own ending in a slash.
    EXPECT_EQ(testing::capture_argv({"unzip", "-Z1", f.dir / "both.zip"}), "good/\ngood/g.txt\nbad.zip\n");

    // An empty list is answered in the status line.
    f.link->compress_selection({}, f.dir / "none.zip");
    EXPECT_EQ(f.status(), "no file selected");
}

TEST(ArchiveTasks, CompressItemsFromThePaneWritesBesideThem) {
    ArchiveFixture f;
    f.dir.write("a.txt", "a");
    f.dir.write("b/c.txt", "c");
    refresh_pane(f.pane());
    // The pane needs its own link here, because compress_items is given only the pane, not the
    // workspace state.
    f.pane().workspace = f.link;
    f.pane().select.selection = {{f.dir / "a.txt", false}, {f.dir / "b", true}};
    // Called for a.txt, which is part of the selection, so the whole selection is packed: b and
    // its content end up in the archive too.
    compress_items(f.pane(), f.dir / "a.txt", f.dir / "a.zip");
    EXPECT_EQ(f.last_task().state, TaskState::Done);
    EXPECT_EQ(testing::capture_argv({"unzip", "-Z1", f.dir / "a.zip"}), "a.txt\nb/\nb/c.txt\n");
}

}  // namespace
}  // namespace tovimar
