/*
 * Drives the file commands on a real temp folder: creating one or many entries, renaming,
 * recycling, deleting permanently and linking. The tests set up a pane, call the command, run pump
 * where the work is queued, and then compare the disk, the status text and the selection.
 * Deletions that ask first go through two steps, a stored question with its targets and then an
 * answer, and several tests change the pane between the two to show that the answer uses what was
 * stored.
 */
#include "commands/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "commands/command_fixture.h"
#include "data/app_settings.h"
#include "data/data_paths.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::CommandFixture;
using testing::read_text;

// The error_code overload does not throw: a path that is missing or is not a link gives an empty
// string, so the comparison fails with a readable message instead of an exception.
std::string link_target(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

// Counts the top-level entries of the trash folder. If the folder cannot be opened, for example
// because nothing was ever recycled, the error ends the loop before its first pass and the count
// is 0.
size_t trash_count() {
    std::error_code error;
    size_t n = 0;
    for (auto it = fs::directory_iterator(data_trash_dir(), error); !error && it != fs::end(it);
         ++it) {
        ++n;
    }
    return n;
}

TEST(FileCommandsNewEntry, NamesNumberOnAndTheRenameOpens) {
    CommandFixture f;
    create_new_entry(f.state, NewEntryKind::file, note_now());
    EXPECT_TRUE(fs::is_regular_file(f.dir / "New file.txt"));
    EXPECT_EQ(f.status(), "created: " + (f.dir / "New file.txt") + " (type a new name then Enter)");
    EXPECT_EQ(f.pane().rename.target, f.dir / "New file.txt");

    f.dir.write("New file (1).txt", "keep");
    ::symlink("missing", (f.dir / "New file (2).txt").c_str());  // a dangling link takes a name
    // "New file.txt", (1) and (2) are all taken by now, so the next free name is (3). The rename
    // opened by the first call is still pending and does not block another creation.
    create_new_entry(f.state, NewEntryKind::file, note_now());
    EXPECT_TRUE(fs::is_regular_file(f.dir / "New file (3).txt"));
    EXPECT_EQ(read_text(f.dir / "New file (1).txt"), "keep");

    create_new_entry(f.state, NewEntryKind::folder, note_now());
    create_new_entry(f.state, NewEntryKind::folder, note_now());
    EXPECT_TRUE(fs::is_directory(f.dir / "New folder"));
    EXPECT_TRUE(fs::is_directory(f.dir / "New folder (1)"));
    // The pending rename moves to the newest entry each time, so typing a name applies to what was
    // just created.
    EXPECT_EQ(f.pane().rename.target, f.dir / "New folder (1)");
}

TEST(FileCommandsNewEntry, PanesWithoutAFolderRefuse) {
    struct Case {
        PaneSource source;
        NewEntryKind kind;
        std::string status;
    };
    const std::vector<Case> cases{
        {ArchiveFolderSource{"/x.zip", ""}, NewEntryKind::folder,
         "archives are read-only; extract first to modify"},
        {SearchResultsSource{"q", std::nullopt}, NewEntryKind::file,
         "search results have no directory context; switch to a normal pane to create"},
        {RemoteFolderSource{}, NewEntryKind::file, "remote file creation unsupported (folders OK)"},
    };
    for (const Case& c : cases) {
        CommandFixture f;
        // Just the source is swapped; the pane's location still points to the temp folder. The
        // empty-folder check below therefore shows that nothing was created there by falling back
        // to that path.
        f.pane().location.source = c.source;
        create_new_entry(f.state, c.kind, note_now());
        EXPECT_EQ(f.status(), c.status);
        EXPECT_TRUE(fs::is_empty(f.dir.path()));
    }
}

TEST(FileCommandsNewEntry, AFolderThatVanishedIsNeverMadeAgain) {
    CommandFixture f;
    const std::string gone = f.dir / "gone";
    fs::create_directory(gone);
    navigate_pane(f.pane(), gone);
    // The folder is removed behind the pane's back, so the pane still believes it is inside it
    // when the commands run.
    fs::remove(gone);
    for (const NewEntryKind kind : {NewEntryKind::folder, NewEntryKind::file}) {
        create_new_entry(f.state, kind, note_now());
        EXPECT_TRUE(f.status().starts_with("create failed: ")) << f.status();
        EXPECT_FALSE(fs::exists(gone));
    }
    f.state.bulk_create_open = true;
    f.state.bulk_create_folders = true;
    // A nested path makes bulk create build parent folders. If that step also built the pane's own
    // missing folder, "gone" would come back, which a plain name would not reveal.
    f.state.bulk_create_text = "a/b";
    apply_bulk_create(f.state, note_now());
    EXPECT_FALSE(fs::exists(gone));
}

TEST(FileCommandsBulkCreate, MakesWhatTheTextAsksWithoutReplacing) {
    CommandFixture f;
    // These files occupy names that the text below asks for, and their contents differ so that an
    // overwrite would show.
    f.dir.write("x", "x0");
    f.dir.write("x_1", "x1");
    f.dir.write("report.txt", "r");
    open_bulk_create_prompt(f.state, note_now());
    EXPECT_TRUE(f.state.bulk_create_open);
    // Eight lines give six items. "x" becomes "x_2" because "x" and "x_1" are taken, and
    // "report.txt" becomes "report.txt_1", with the number after the extension. "/etc/x" and
    // "../x" would leave the folder and are refused, without stopping the lines after them.
    f.state.bulk_create_text = "docs/\na/b\nc/d/\nx\nreport.txt\n/etc/x\n../x\nnotes.txt";
    apply_bulk_create(f.state, note_now());

    // The prompt closes and its text is cleared even though some lines were refused.
    EXPECT_FALSE(f.state.bulk_create_open);
    EXPECT_EQ(f.state.bulk_create_text, "");
    EXPECT_TRUE(fs::is_directory(f.dir / "docs"));
    EXPECT_TRUE(fs::is_regular_file(f.dir / "a/b"));  // its folder is made first
    EXPECT_TRUE(fs::is_directory(f.dir / "c/d"));
    EXPECT_TRUE(fs::is_regular_file(f.dir / "x_2"));
    EXPECT_TRUE(fs::is_regular_file(f.dir / "report.txt_1"));
    EXPECT_TRUE(fs::is_regular_file(f.dir / "notes.txt"));
    EXPECT_EQ(read_text(f.dir / "x") + read_text(f.dir / "x_1") + read_text(f.dir / "report.txt"),
              "x0x1r");
    EXPECT_FALSE(fs::exists("/etc/x"));
    // The number in the message is the count of items made, 6, not the count of refused lines.
    EXPECT_TRUE(f.status().starts_with("bulk create partially failed (6): ")) << f.status();
    // Of the six new items, the last one made ends up selected.
    EXPECT_EQ(f.pane().select.selection, (std::vector<PaneItemRef>{{f.dir / "notes.txt", false}}));
}

TEST(FileCommandsBulkCreate, CountsAndTheirLimits) {
    CommandFixture f;
    for (const char* text : {"0", "501"}) {
        // apply_bulk_create does nothing while the prompt is closed, so the flag is set again
        // before each attempt.
        f.state.bulk_create_open = true;
        f.state.bulk_create_text = text;
        apply_bulk_create(f.state, note_now());
        EXPECT_EQ(f.status(), "count must be within 1..=500");
    }
    EXPECT_TRUE(fs::is_empty(f.dir.path()));
    f.state.bulk_create_open = true;
    f.state.bulk_create_folders = true;
    // 500 is the highest count accepted, so numbering runs from "New folder_1" to "New
    // folder_500".
    f.state.bulk_create_text = "500";
    apply_bulk_create(f.state, note_now());
    EXPECT_EQ(f.status(), "bulk created 500 items");
    EXPECT_TRUE(fs::is_directory(f.dir / "New folder_500"));
    f.state.bulk_create_text = "2";
    apply_bulk_create(f.state, note_now());  // the prompt is closed: nothing
    EXPECT_FALSE(fs::exists(f.dir / "New folder_500_1"));
}

TEST(FileCommandsRename, InlineRenameNeedsARealItem) {
    CommandFixture f;
    start_inline_rename(f.state, note_now());
    EXPECT_EQ(f.status(), "no file selected");
    // The parent row is an ordinary cursor item with the path "..", so having a cursor is not
    // enough; this row has to be refused explicitly.
    f.pane().select.cursor = PaneItemRef{"..", true};
    start_inline_rename(f.state, note_now());
    EXPECT_EQ(f.status(), "cannot rename the parent item");
    f.dir.write("a.txt", "");
    f.point_at("a.txt");
    start_inline_rename(f.state, note_now());
    EXPECT_EQ(f.status(),
              "renaming: type then Enter to confirm, click elsewhere to confirm, Esc cancels");
    EXPECT_EQ(f.pane().rename.target, f.dir / "a.txt");
}

TEST(FileCommandsBulkRename, PairsKeepEveryItem) {
    CommandFixture f;
    std::vector<PaneItemRef> selection;
    // Each file's content is its own name, so after renaming the text tells which original ended
    // up where.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        f.dir.write(name, name);
        selection.push_back({f.dir / name, false});
    }
    refresh_pane(f.pane());
    f.pane().select.selection = selection;
    open_bulk_rename_prompt(f.state, note_now());
    ASSERT_TRUE(f.state.bulk_rename_open);

    // This template gives every file the name it already has, extension included, so there is
    // nothing to rename and the status says so.
    f.state.bulk_rename_template = "{name}";
    apply_bulk_rename(f.state, note_now());
    EXPECT_EQ(f.status(), "pattern produced no renames");

    // Selection and prompt are set again so that this step does not depend on what the previous
    // apply left behind.
    f.pane().select.selection = selection;
    f.state.bulk_rename_open = true;
    // A slash in the template would turn a new name into a path in another folder, so the template
    // is refused.
    f.state.bulk_rename_template = "sub/{name}";
    apply_bulk_rename(f.state, note_now());
    EXPECT_TRUE(f.state.bulk_rename_open);  // refused: the prompt stays for another template

    // All five files map to "photo.jpg". The first one, a.jpg, gets the name, and the other four
    // keep theirs rather than overwrite it, so no content is lost.
    f.state.bulk_rename_template = "photo.{ext}";
    apply_bulk_rename(f.state, note_now());
    f.pump();
    EXPECT_FALSE(f.state.bulk_rename_open);
    EXPECT_TRUE(f.pane().select.selection.empty());
    EXPECT_EQ(read_text(f.dir / "photo.jpg"), "a.jpg");
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        EXPECT_EQ(read_text(f.dir / name), name);
    }
    // Stops the test here if no task was recorded, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(f.state.activity.tasks().empty());
    EXPECT_EQ(f.state.activity.tasks().back().title, "bulk rename 5 items");

    // With nothing selected the command reports it and leaves the prompt open, so the user can
    // select items and apply again.
    f.pane().select.selection.clear();
    f.state.bulk_rename_open = true;
    apply_bulk_rename(f.state, note_now());
    EXPECT_EQ(f.status(), "no file selected");
    EXPECT_TRUE(f.state.bulk_rename_open);
}

TEST(FileCommandsRecycle, ArchiveRefusesSearchResultsRecycle) {
    CommandFixture f;
    const std::string hit = f.dir.write("deep/hit.txt", "h");
    f.pane().location.source = ArchiveFolderSource{"/x.zip", ""};
    // The archive row is filled in by hand so that the selected item is one the pane lists; the
    // refusal then comes from the kind of source, not from an empty selection.
    f.pane().listing.archive_rows = {{"hit.txt", "hit.txt", 1, false}};
    f.pane().select.selection = {{"hit.txt", false}};
    confirm_recycle_selection(f.state, note_now());
    EXPECT_EQ(f.status(), "archives are read-only; extract first to modify");

    // Search results have no folder of their own, but their rows carry real local paths. Recycling
    // therefore works on a hit in a subfolder, while creating in such a pane is refused.
    f.pane().location.source = SearchResultsSource{"hit", std::nullopt};
    f.pane().listing.search_hits = {{hit, false, 1}};
    f.pane().select.selection = {{hit, false}};
    f.state.current_settings.delete_ask_first = false;
    confirm_recycle_selection(f.state, note_now());
    f.pump();
    EXPECT_FALSE(fs::exists(hit));
    EXPECT_EQ(trash_count(), 1u);
    EXPECT_TRUE(f.pane().select.selection.empty());
}

TEST(FileCommandsRecycle, AskFirstAndDontAskAgain) {
    CommandFixture f;
    const std::string a = f.dir.write("a", "a");
    const std::string b = f.dir.write("b", "b");
    refresh_pane(f.pane());
    f.state.current_settings.delete_ask_first = true;
    f.pane().select.selection = {{a, false}, {b, false}};
    confirm_recycle_selection(f.state, note_now());
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->title, "Move to Recycle Bin");
    EXPECT_EQ(f.state.pending_confirm->message, "Send 2 items to the recycle bin?");
    EXPECT_EQ(f.state.pending_confirm->kind, "recycle_ask");
    // The paths are copied into the state when the question opens, which is what lets the answer
    // ignore later changes to the selection.
    EXPECT_EQ(f.state.confirm_targets, (std::vector<std::string>{a, b}));

    // The selection moves on before Yes, and one target goes away: Yes acts on the stored paths.
    f.pane().select.selection.clear();
    fs::remove(b);
    f.state.confirm_dont_ask = true;
    // Answering yes with the don't-ask tick set does two things: it recycles the stored targets
    // and turns off delete_ask_first. One target was already removed, so the result is partial
    // with 1 ok, and the setting still changes.
    answer_pending_confirm(f.state, true, note_now());
    f.pump();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(trash_count(), 1u);
    EXPECT_TRUE(f.status().starts_with("recycle partially failed (1 ok): ")) << f.status();
    EXPECT_FALSE(f.state.current_settings.delete_ask_first);
    // The choice must reach the settings file as well as memory, or it would be lost at the next
    // start.
    EXPECT_NE(read_text(app_settings_path()).find("\"delete_ask_first\": false"),
              std::string::npos);

    const std::string c = f.dir.write("c", "c");
    refresh_pane(f.pane());
    f.pane().select.selection = {{c, false}};
    // With asking turned off by the earlier answer, the same command now queues the recycle at
    // once and leaves no question.
    confirm_recycle_selection(f.state, note_now());
    EXPECT_FALSE(f.state.pending_confirm);
    f.pump();
    EXPECT_FALSE(fs::exists(c));
}

TEST(FileCommandsRecycle, DeleteWaitsWhileANameIsTyped) {
    CommandFixture f;
    const std::string a = f.dir.write("a", "a");
    f.point_at("a");
    // With asking turned on, a Delete that went through would leave a pending question, so its
    // absence below shows that the key was held back. The handler row is run instead of the
    // command function to go the way a key press does.
    f.state.current_settings.delete_ask_first = true;
    f.pane().rename.target = a;
    for (StateHandlerRow& row : file_command_handler_rows()) {
        if (row.action == Action::DeleteFiles) row.run(f.state);
    }
    EXPECT_FALSE(f.state.pending_confirm);
}

TEST(FileCommandsPurge, QuestionNamesTheItemsAndYesDeletes) {
    CommandFixture f;
    std::vector<PaneItemRef> selection;
    for (const char* name : {"a", "b", "c", "d"})
        selection.push_back({f.dir.write(name, ""), false});
    refresh_pane(f.pane());
    f.pane().select.selection = selection;
    confirm_permanent_delete(f.state, note_now());
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->title, "Permanently delete");
    EXPECT_EQ(f.state.pending_confirm->kind, "permanent_delete");
    // Four items are selected, but the message lists three names and then an ellipsis.
    EXPECT_EQ(f.state.pending_confirm->message,
              "Permanently delete 4 items? They bypass the recycle bin and cannot be undone.\n"
              "a, b, c …");
    EXPECT_FALSE(f.state.purge_acknowledged);
    // The call returns true although nothing is deleted, so the return value does not mean that a
    // deletion started. The question stays open until the tick is set and yes is given again.
    EXPECT_TRUE(confirm_take_yes(f.state, note_now()));  // the tick is not set: nothing yet
    EXPECT_TRUE(f.state.pending_confirm);
    f.state.purge_acknowledged = true;
    EXPECT_TRUE(confirm_take_yes(f.state, note_now()));
    f.pump();
    EXPECT_TRUE(fs::is_empty(f.dir.path()));
    // An empty trash shows that the files were deleted outright and not moved to the recycle bin.
    EXPECT_EQ(trash_count(), 0u);
    EXPECT_EQ(f.state.activity.tasks().back().title, "permanently delete 4 items");
}

TEST(FileCommandsPurge, RemoteDeleteAsksAndNeverTouchesLocalNames) {
    CommandFixture f;
    const std::string same_name = f.dir.write("a", "a");
    f.pane().location.source = RemoteFolderSource{};
    // The remote row has the same path as a real local file, so deleting by path on the wrong side
    // would remove that file and fail the last check.
    f.pane().listing.remote_rows = {{"a", same_name, "", "", 1, false}};
    f.pane().select.selection = {{same_name, false}};
    // The ordinary recycle command is used on purpose: in a remote pane it turns into the
    // permanent-delete question, because there is no recycle bin to move to.
    confirm_recycle_selection(f.state, note_now());
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->kind, "permanent_delete");
    EXPECT_TRUE(f.state.pending_confirm->message.starts_with(
        "Permanently delete 1 remote item? There is no remote recycle bin"));
    std::vector<std::string> asked_panes;
    // The job is replaced by a recorder, so the test sees which pane the request names without any
    // connection. It never reports a result, which is why the pane is still loading afterwards.
    f.pane().jobs.remote_op = [&](RemoteOpRequest request) {
        asked_panes.push_back(request.pane_id);
    };
    // The pane switches back to a local source before the answer. Yes must still send the remote
    // request that was asked about, and not delete the local file with the same path.
    f.pane().location.source = LocalFolderSource{};
    f.state.purge_acknowledged = true;
    confirm_take_yes(f.state, note_now());
    EXPECT_EQ(asked_panes, std::vector<std::string>{f.pane().id});
    EXPECT_TRUE(f.pane().work.remote_loading);
    EXPECT_TRUE(f.pane().select.selection.empty());
    EXPECT_TRUE(fs::exists(same_name));
}

TEST(FileCommandsLinks, RelativeAbsoluteAndHardLinks) {
    CommandFixture f;
    const std::string report = f.dir.write("report.txt", "r");
    const std::string far = f.dir.write("x/y", "y");
    f.point_at("report.txt");
    // The first flag picks symbolic over hard links and the second picks relative over absolute
    // targets. " - Copy" goes before the extension, giving "report - Copy.txt", and after the
    // whole name when there is none, as in "y - Copy".
    create_links(f.state, true, true, note_now());
    EXPECT_EQ(f.status(), "created 1 relative symlink");
    // A relative target is resolved from the link's own folder, so beside its source it is just
    // the file name. Reading through the link confirms that it resolves.
    EXPECT_EQ(link_target(f.dir / "report - Copy.txt"), "report.txt");
    EXPECT_EQ(read_text(f.dir / "report - Copy.txt"), "r");

    navigate_pane(f.pane(), f.dir / "x");
    f.pane().select.selection = {{far, false}};
    create_links(f.state, true, false, note_now());
    EXPECT_EQ(f.status(), "created 1 symlink");
    EXPECT_EQ(link_target(f.dir / "x/y - Copy"), far);

    navigate_pane(f.pane(), f.dir.path());
    // A folder cannot be hard linked, so of these two items the file succeeds and the folder
    // fails, giving 1 ok.
    f.pane().select.selection = {{report, false}, {f.dir / "x", true}};
    create_links(f.state, false, false, note_now());
    EXPECT_TRUE(f.status().starts_with("link partially failed (1 ok): ")) << f.status();
    // The count is the original name plus the new hard link. The earlier symbolic link to the same
    // file adds nothing, since it is an entry of its own.
    EXPECT_EQ(fs::hard_link_count(report), 2u);
}

}  // namespace
}  // namespace tovimar
