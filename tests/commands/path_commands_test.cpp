// Copy, cut and paste through the workspace with a stand-in clipboard, on real folders: the
// conflict check, the dialog's answers, the task threshold and the outcome texts; the path forms
// and the chooser output.

#include "commands/path_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <filesystem>
#include <thread>

#include "command_fixture.h"
#include "commands/palette_commands.h"
#include "commands/yazi_command_dispatch.h"
#include "pane/pane_select_ops.h"
#include "platform/paths.h"
#include "support/zip_fixtures.h"
#include "view/model/paste_conflict.h"
#include "workspace/clipboard_paste.h"
#include "workspace/undo_redo.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::CommandFixture;
using testing::read_text;

// A clipboard inside the test: what was written, and what a read finds.
struct FakeClipboard {
    // Filled by the port's first function and never copied into payload, so a file list the
    // program writes is not what its next read returns.
    std::optional<ClipboardFileList> files;
    std::string text;
    // What a read returns. Tests set it by hand; while it is empty, a paste without anything
    // staged ends in the "clipboard empty" status.
    std::optional<ClipboardPayload> payload;

    // The functions capture this, so the fake has to stay at the same address for as long as the
    // port is in use. The read function hands out a copy of payload, and the clear function drops
    // the file list and the payload but leaves text as it is.
    ClipboardPort port() {
        return {[this](const std::vector<std::string>& paths, bool cut) {
                    files = ClipboardFileList{paths, cut};
                    return Status();
                },
                [this](const std::string& t) {
                    text = t;
                    return Status();
                },
                [this] { return payload; },
                [this] {
                    files.reset();
                    payload.reset();
                }};
    }
};

// Builds on the fixture's state and folder, which exist before this constructor body runs. Sources
// are written straight into dir and pasted into dir/dst, so most tests stage, call into_dst(),
// paste, and then look at the status and the disk.
struct Paste : CommandFixture, ::testing::Test {
    FakeClipboard clipboard;
    Paste() {
        state.clipboard = clipboard.port();
        fs::create_directories(dir / "dst");
    }
    // Selects the named items of the active pane (the cursor on the first).
    void select(const std::vector<std::string>& names) {
        // The tests write their files just before calling this, so the pane is listed again and
        // any earlier selection dropped before the names are toggled; toggling on top of an old
        // selection could switch an item off.
        refresh_pane(pane());
        clear_selection(pane());
        for (const std::string& name : names) {
            toggle_entry_selection(pane(), PaneItemRef{dir / name, fs::is_directory(dir / name)});
        }
        // names must hold at least one entry, since front() on an empty vector is undefined. The
        // cursor is marked as a file even where the first name is a folder; the selection above
        // carries the real kind.
        pane().select.cursor = PaneItemRef{dir / names.front(), false};
    }
    void into_dst() { navigate_pane(pane(), dir / "dst"); }
    void back_to_src() { navigate_pane(pane(), dir.path()); }
    // Runs the jobs to their end, as the 40 ms poll does.
    void finish() {
        // The poll returns true as long as work remains. There is no time limit, so a job that
        // never ends hangs the test instead of failing it.
        while (poll_paste_jobs(state, note_now())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // When the names clash, no job starts: finish() returns at once and state.paste.pending holds
    // the question, which the test answers through state.paste and apply().
    void paste(bool force = false) {
        paste_from_system_clipboard(state, force, note_now());
        finish();
    }
    // Applies the undo or redo the worker finished, as the pump does.
    void undo_finished() {
        // The undo runs on a worker, so this waits until at least one outcome arrives, applies
        // that batch and returns. Call it only after an undo or redo was really started, because
        // otherwise the loop has nothing to end it.
        for (;;) {
            const std::vector<UndoOutcome> outcomes = take_undo_outcomes();
            for (const UndoOutcome& outcome : outcomes) {
                apply_undo_outcome(outcome, state.undo_stacks, state.notes, false, note_now());
            }
            if (!outcomes.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Answers the open question with whatever conflict_choice, conflict_apply_all and
    // conflict_excluded hold at this moment, so tests set those first.
    void apply() {
        resolve_paste_conflicts(state, note_now());
        finish();
    }
};

TEST_F(Paste, ThreeNewFilesAreCopiedAtOnce) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.write(name, name);
    select({"a.txt", "b.txt", "c.txt"});
    ASSERT_TRUE(act(Action::CopyFiles));
    EXPECT_EQ(status(), "Copied 3 items staged (system clipboard)");
    // The list keeps the order in which the items were selected, and its flag is false because
    // this is a copy.
    EXPECT_EQ(clipboard.files, (ClipboardFileList{{dir / "a.txt", dir / "b.txt", dir / "c.txt"}, false}));
    into_dst();
    paste();
    EXPECT_EQ(status(), "copy finished 3 items");
    EXPECT_EQ(read_text(dir / "dst/b.txt"), "b.txt");
    // Three small files stay below the task threshold, so the copy leaves no row behind.
    EXPECT_TRUE(state.activity.tasks().empty());
    // The three names now exist in dst from the first paste, so the second one stops at the
    // conflict check. That it gets this far shows the staging outlived the first paste.
    paste();  // a staged copy pastes again
    EXPECT_TRUE(state.paste.pending.has_value());
}

// The verb belongs to the sentence, so each language says "copied" or "cut" in its own words.
TEST_F(Paste, StagingSaysCopiedOrCutInTheWindowsLanguage) {
    struct Case {
        const char* language;
        bool cut;
        bool clipboard_fails;
        int count;
        const char* said;
    };
    // The rows cover both verbs, singular and plural, and the failing clipboard. The error's own
    // word, "busy", is passed through untranslated.
    const Case cases[] = {
        {"en", true, false, 1, "Cut 1 item staged (system clipboard)"},
        {"en", false, true, 2, "Copied 2 items staged (system clipboard failed: busy)"},
        {"de", false, false, 1, "1 Element kopiert und bereitgestellt (System-Zwischenablage)"},
        {"de", true, false, 2, "2 Elemente ausgeschnitten und bereitgestellt (System-Zwischenablage)"},
        {"de", true, true, 1,
         "1 Element ausgeschnitten und bereitgestellt (System-Zwischenablage fehlgeschlagen: busy)"},
        {"ja", false, false, 1, "1 個の項目をコピーして待機中 (システムのクリップボード)"},
        {"ja", true, false, 2, "2 個の項目を切り取って待機中 (システムのクリップボード)"},
    };
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    for (const Case& c : cases) {
        set_language_column(language_index(c.language));
        if (c.clipboard_fails) {
            // Only the file writer is replaced, so staging itself still succeeds and the sentence
            // has to report both facts: the items are staged, and the system clipboard failed.
            state.clipboard.write_files = [](const std::vector<std::string>&, bool) {
                return Status(Error{"busy"});
            };
        } else {
            // Puts back a working port, since the failing writer of an earlier row would otherwise
            // stay in the state for the rows after it.
            state.clipboard = clipboard.port();
        }
        // The selection is made anew for each row because the number of selected items decides
        // between the singular and the plural text.
        select(c.count == 1 ? std::vector<std::string>{"a.txt"}
                            : std::vector<std::string>{"a.txt", "b.txt"});
        stage_selection(state, c.cut, note_now());
        EXPECT_EQ(status(), c.said) << c.language << (c.cut ? " cut" : " copy");
    }
    // The language column is shared beyond this fixture, and the other tests compare English
    // texts, so it must not stay on the last row's Japanese.
    set_language_column(0);
}

TEST_F(Paste, OneClashWithTheDefaultsKeepsBoth) {
    dir.write("notes.txt", "new");
    dir.write("dst/notes.txt", "old");
    select({"notes.txt"});
    act(Action::CopyFiles);
    into_dst();
    paste();
    ASSERT_TRUE(state.paste.pending.has_value());
    EXPECT_EQ(status(), "paste conflict: choose Skip / Overwrite / Rename");
    EXPECT_EQ(state.paste.pending->conflicts, std::vector<std::string>{"notes.txt"});
    // No choice is set here, so the defaults decide: the incoming file gets " - Copy" before its
    // extension, notes.txt becoming "notes - Copy.txt", and the old file keeps its name and text.
    apply();
    EXPECT_EQ(read_text(dir / "dst/notes - Copy.txt"), "new");
    EXPECT_EQ(read_text(dir / "dst/notes.txt"), "old");
    EXPECT_FALSE(state.paste.pending.has_value());
}

// Two of the three names clash, a.txt and b.txt, while c.txt is free. The first answer covers
// a.txt and lets c.txt through; b.txt waits for an answer of its own.
TEST_F(Paste, ApplyAllOffDecidesOneClashAtATime) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.write(name, std::string("new ") + name);
    dir.write("dst/a.txt", "old a");
    dir.write("dst/b.txt", "old b");
    select({"a.txt", "b.txt", "c.txt"});
    act(Action::CopyFiles);
    into_dst();
    paste();
    state.paste.conflict_apply_all = false;
    state.paste.conflict_choice = PasteConflictChoice::Replace;
    apply();
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "new a.txt");
    EXPECT_EQ(read_text(dir / "dst/c.txt"), "new c.txt");
    EXPECT_EQ(read_text(dir / "dst/b.txt"), "old b");
    ASSERT_TRUE(state.paste.pending.has_value());
    EXPECT_EQ(state.paste.pending->conflicts, std::vector<std::string>{"b.txt"});
    // The sources shrink along with the conflicts. If a.txt or c.txt stayed in the list, the
    // second answer would paste them again.
    EXPECT_EQ(state.paste.pending->sources, std::vector<std::string>{dir / "b.txt"});
    // The choice is still Replace from the first round, so nothing needs to be set before
    // answering for b.txt.
    apply();
    EXPECT_EQ(read_text(dir / "dst/b.txt"), "new b.txt");
    EXPECT_FALSE(state.paste.pending.has_value());
}

TEST_F(Paste, AnUntickedRowIsNeitherPastedNorCounted) {
    dir.write("a.txt", "new");
    dir.write("b.txt", "b");
    dir.write("dst/a.txt", "old");
    select({"a.txt", "b.txt"});
    act(Action::CopyFiles);
    into_dst();
    paste();
    // Excluding is different from skipping: a skipped file shows up in the status as ", skipped
    // 1", but the excluded a.txt leaves only "copy finished 1 item", which is b.txt.
    state.paste.conflict_excluded.insert("a.txt");
    // Skip applies to clashing rows that are still ticked. None is left here, so the expected
    // status would show it if the excluded row were counted under this choice.
    state.paste.conflict_choice = PasteConflictChoice::Skip;
    apply();
    EXPECT_EQ(status(), "copy finished 1 item");
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "old");
    EXPECT_EQ(read_text(dir / "dst/b.txt"), "b");
}

TEST_F(Paste, ReplaceIfNewerSkipsEqualTimes) {
    dir.write("a.txt", "new");
    dir.write("dst/a.txt", "old");
    // Access and modification time of both files are set to 1000 seconds after the epoch. Without
    // this the two writes could differ by a fraction of a second, and the tie would not be tested.
    // Equal is not newer, so the result is 0 items and 1 skipped.
    const timeval times[2] = {{1000, 0}, {1000, 0}};
    ::utimes((dir / "a.txt").c_str(), times);
    ::utimes((dir / "dst/a.txt").c_str(), times);
    select({"a.txt"});
    act(Action::CopyFiles);
    into_dst();
    paste();
    state.paste.conflict_choice = PasteConflictChoice::ReplaceIfNewer;
    apply();
    EXPECT_EQ(status(), "copy finished 0 items, skipped 1");
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "old");
}

// Through the palette's rows "Copy", "Force paste (overwrite)" and "Cancel copy/cut staging".
TEST_F(Paste, ForcePasteReplaces) {
    dir.write("a.txt", "new");
    dir.write("dst/a.txt", "old");
    select({"a.txt"});
    dispatch_palette_command(state, 6);
    EXPECT_EQ(status(), "Copied 1 item staged (system clipboard)");
    into_dst();
    // A forced paste does not ask: pending stays empty although a.txt exists in dst, and the old
    // text is replaced.
    dispatch_palette_command(state, 43);
    finish();
    EXPECT_FALSE(state.paste.pending.has_value());
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "new");
    // The staging survives a copy, so there is still something to cancel; with nothing staged the
    // status would be "clipboard staging empty".
    dispatch_palette_command(state, 42);
    EXPECT_EQ(status(), "copy/cut staging cancelled");
}

TEST_F(Paste, FortyOneSmallFilesGetATaskRowFortyDoNot) {
    // The order matters because the row count below is for the whole state. The row of the 41
    // files stays listed after the copy has finished, so running 41 first would leave a row in the
    // check for 40.
    for (const int count : {40, 41}) {
        const std::string folder = "set" + std::to_string(count);
        std::vector<std::string> names;
        // The 40 files hold 1024 bytes each, 40960 in all, and the 41 files one byte each. The
        // larger amount gets no row and the smaller one does, so it is the number of files that
        // crosses the threshold here.
        for (int i = 0; i < count; ++i) {
            names.push_back(folder + "/f" + std::to_string(i));
            dir.write(names.back(), std::string(count == 40 ? 1024 : 1, 'x'));
        }
        navigate_pane(pane(), dir / folder);
        refresh_pane(pane());
        clear_selection(pane());
        for (const std::string& name : names) toggle_entry_selection(pane(), {dir / name, false});
        act(Action::CopyFiles);
        // Each round has its own destination, so no names clash and no dialog gets in the way.
        fs::create_directories(dir / ("out" + std::to_string(count)));
        navigate_pane(pane(), dir / ("out" + std::to_string(count)));
        paste();
        EXPECT_EQ(status(), "copy finished " + std::to_string(count) + " items");
        EXPECT_EQ(state.activity.tasks().size(), count == 40 ? 0u : 1u) << count;
    }
}

// A move uses up its staging, unlike a copy, which can be pasted again. The clipboard fake's
// payload was never set, so a second paste finds nothing from either side.
TEST_F(Paste, ACutIsPastedOnceAndMoves) {
    dir.write("a.txt", "a");
    select({"a.txt"});
    act(Action::CutFiles);
    EXPECT_EQ(status(), "Cut 1 item staged (system clipboard)");
    EXPECT_TRUE(clipboard.files->cut);
    into_dst();
    paste();
    EXPECT_EQ(status(), "move finished 1 item");
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(state.paste.clipboard.has_value());
    // The next paste reads the system clipboard, which is empty here.
    paste();
    EXPECT_EQ(status(), "clipboard empty (OpenClipboard failed)");
}

// Pasting a cut into a remote pane uploads it and ends the cut: neither the staging nor the system
// clipboard's cut list moves the originals on a later local paste. Another program's list stays.
TEST_F(Paste, ACutPastedIntoARemotePaneIsSpent) {
    dir.write("a.txt", "a");
    select({"a.txt"});
    act(Action::CutFiles);
    // The fake does not turn written lists into a payload, so the test supplies what the system
    // clipboard would hold after this cut: the word "cut" on the first line, then the file's URL.
    const ClipboardPayload cut_list{"cut\nfile://" + (dir / "a.txt"), std::nullopt, std::nullopt};
    clipboard.payload = cut_list;
    std::vector<RemoteOpRequest> uploads;
    // Replaces the pane's remote operation by one that only records the request, so nothing is
    // sent and the upload can be counted.
    pane().jobs.remote_op = [&](RemoteOpRequest request) { uploads.push_back(std::move(request)); };
    pane().location.source =
        RemoteFolderSource{RemoteTarget{.host = "h", .user = "u", .remote_path = "/srv"}};
    paste_from_system_clipboard(state, false, note_now());
    EXPECT_EQ(uploads.size(), 1u);
    EXPECT_FALSE(state.paste.clipboard.has_value());
    // The payload names the same file as the staged cut, so it is cleared together with the
    // staging. If it stayed, the local paste below would read it and move a.txt into dst.
    EXPECT_FALSE(clipboard.payload.has_value());
    navigate_pane_local(pane(), dir / "dst");
    paste();
    EXPECT_EQ(status(), "clipboard empty (OpenClipboard failed)");
    EXPECT_TRUE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(fs::is_empty(dir / "dst"));

    // This list names a different file than the one staged, so it counts as another program's and
    // has to survive the upload. other.txt is never created, as only the list is compared.
    const ClipboardPayload others{"cut\nfile://" + (dir / "other.txt"), std::nullopt, std::nullopt};
    navigate_pane_local(pane(), dir.path());
    select({"a.txt"});
    act(Action::CutFiles);
    clipboard.payload = others;
    pane().location.source =
        RemoteFolderSource{RemoteTarget{.host = "h", .user = "u", .remote_path = "/srv"}};
    paste_from_system_clipboard(state, false, note_now());
    EXPECT_EQ(clipboard.payload, others);
}

// Moves by paste and by drop are undone newest first, before an older delete.
TEST_F(Paste, MovesAreUndoneBeforeAnOlderDelete) {
    dir.write("old.txt", "o");
    select({"old.txt"});
    // The delete comes first, so it is the oldest of the three steps and has to be undone last.
    act(Action::DeleteFiles);
    pump();
    ASSERT_FALSE(fs::exists(dir / "old.txt"));

    dir.write("cut.txt", "c");
    select({"cut.txt"});
    act(Action::CutFiles);
    into_dst();
    paste();
    EXPECT_EQ(status(), "move finished 1 item");
    back_to_src();
    dir.write("dragged.txt", "d");
    // The last field of the drop asks for a move, which is why the first undo below reports "undid
    // move of 1 item".
    drop_items_on_pane(state, pane().id,
                       PaneDrop{{PaneItemRef{dir / "dragged.txt", false}}, dir / "dst", true},
                       note_now());
    finish();
    ASSERT_TRUE(fs::exists(dir / "dst/dragged.txt"));

    const struct Step {
        const char* status;
        const char* back;
    } steps[] = {
        {"undid move of 1 item", "dragged.txt"},
        {"undid move of 1 item", "cut.txt"},
        {"undid delete of 1 item", "old.txt"},
    };
    // Each undo must be applied before the next is requested, since applying the outcome is what
    // updates the stacks. The files return in the order dragged.txt, cut.txt, old.txt, the reverse
    // of how they left.
    for (const Step& step : steps) {
        act(Action::UndoEdit);
        undo_finished();
        EXPECT_EQ(status(), step.status);
        EXPECT_TRUE(fs::exists(dir / step.back)) << step.back;
        EXPECT_FALSE(fs::exists(fs::path(dir / "dst") / step.back)) << step.back;
    }
}

// The task row's Cancel on a running 2 GiB copy (sparse, with 64 MiB of data spread over it):
// nothing of it is left in the destination, and the status says "cancelled".
TEST_F(Paste, ACancelledLargeCopyLeavesNothingAndSaysCancelled) {
    const std::string big = dir / "big.bin";
    {
        std::FILE* out = std::fopen(big.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string chunk(1u << 20, 'd');
        // Writes 1 MiB at every 32 MiB. The last block starts at 63 * 32 = 2016 MiB and ends at
        // 2017 MiB; the gaps are holes that take up no data.
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(::fseeko(out, static_cast<off_t>(i) * (32ll << 20), SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), out), chunk.size());
        }
        // Stretches the file from 2017 MiB to the full 2048 MiB. Bytes still in the stream's
        // buffer lie inside that size, so the fclose after it does not change the length. The ll
        // suffix is needed because 2 << 30 is one more than a 32-bit int can hold.
        ASSERT_EQ(::ftruncate(::fileno(out), 2ll << 30), 0);
        std::fclose(out);
    }
    select({"big.bin"});
    act(Action::CopyFiles);
    into_dst();
    // Called directly rather than through paste(), which would run the copy to its end before it
    // could be cancelled.
    paste_from_system_clipboard(state, false, note_now());
    while (state.activity.tasks().empty()) poll_paste_jobs(state, note_now());
    // A reference into the task list, read again after finish(). The cancelled row therefore has
    // to stay in the list, in place.
    const BackgroundTask& task = state.activity.tasks().front();
    EXPECT_EQ(task.state, TaskState::Running);
    state.activity.cancel_task(task.id);
    finish();
    EXPECT_EQ(status(), "cancelled");
    EXPECT_EQ(task.state, TaskState::Cancelled);
    EXPECT_TRUE(fs::is_empty(dir / "dst"))
        << fs::begin(fs::directory_iterator(dir / "dst"))->path();
    // Cancelling removes the partial copy only; the source keeps its full size.
    EXPECT_EQ(fs::file_size(big), 2ull << 30);
}

TEST_F(Paste, OtherProgramsListsPasteAsTheySay) {
    struct Case {
        ClipboardPayload payload;
        bool moved;
    };
    const std::optional<std::string> none;
    int n = 0;
    // Three ways to hand over files: a list whose first line says "cut", a URL list with a
    // separate "1" that marks a move, and the same kind of list without a mark, which is a copy.
    // The http line in the last one is passed over, and the file beside it is still pasted.
    for (const Case& c : {Case{{"cut\nfile://" + (dir / "s0"), none, none}, true},
                          Case{{none, "file://" + (dir / "s1") + "\r\n", "1"}, true},
                          Case{{none, "file://" + (dir / "s2") + "\r\nhttp://x/y\r\n", none}, false}}) {
        // The payloads already name s0, s1 and s2, so n has to advance once per case for the file
        // written here to be the one listed.
        dir.write("s" + std::to_string(n), "s");
        clipboard.payload = c.payload;
        into_dst();
        paste();
        EXPECT_TRUE(fs::exists(dir / ("dst/s" + std::to_string(n)))) << n << status();
        EXPECT_EQ(fs::exists(dir / ("s" + std::to_string(n))), !c.moved) << n;
        ++n;
    }
}

TEST_F(Paste, CancelStagingAndTheRefusedTargets) {
    dir.write("a.txt", "a");
    select({"a.txt"});
    dispatch_yazi_command(state, YaziCommand::yank);
    EXPECT_TRUE(state.paste.clipboard.has_value());
    dispatch_yazi_command(state, YaziCommand::unyank);
    EXPECT_EQ(status(), "copy/cut staging cancelled");
    // The first unyank emptied the staging, so the same command now reports that nothing is
    // staged.
    dispatch_yazi_command(state, YaziCommand::unyank);
    EXPECT_EQ(status(), "clipboard staging empty");
    act(Action::CopyFiles);
    // Something is staged at this point, so the refusal comes from the target: search results can
    // come from many folders, and none of them is the place to paste into.
    open_search_in_pane(pane(), "a", std::nullopt);
    paste();
    EXPECT_EQ(status(), "search results have no target directory; paste in a normal pane");
}

// Entries staged in a ZIP pane land in the destination relative to the folder they were staged
// from, all files below a staged folder included; a staged path the archive lacks keeps the
// staging; a remote pane takes none.
TEST_F(Paste, ArchiveEntriesAreExtractedIntoTheFolder) {
    const std::string zip = dir / "a.zip";
    // docsy.txt begins with the same letters as the staged folder docs but is not inside it. A
    // plain prefix comparison would extract it too, and the file count below would be 3 instead of
    // 2.
    ASSERT_TRUE(testing::write_zip(
        zip, {{"docs/a.txt", "A"}, {"docs/sub/b.txt", "B"}, {"x.txt", "X"}, {"docsy.txt", "Y"}}));
    struct Case {
        std::string inner;
        std::vector<std::string> staged;
        std::vector<std::string> landed;  // below dst
        std::string status;
    };
    // In the second case the inner folder docs/sub is cut off the path, so docs/sub/b.txt lands as
    // b.txt. In the third, x.txt exists but is not extracted either, since one missing path stops
    // the whole paste.
    for (const Case& c :
         {Case{"", {"docs"}, {"docs/a.txt", "docs/sub/b.txt"}, "extracted 2 files"},
          Case{"docs/sub", {"docs/sub/b.txt"}, {"b.txt"}, "extracted 1 file"},
          Case{"", {"x.txt", "missing"}, {}, "not found in archive: missing"}}) {
        // The destination is emptied for each case, so that files left by the one before neither
        // clash nor enter the count.
        fs::remove_all(dir / "dst");
        fs::create_directories(dir / "dst");
        state.paste.archive = ArchiveStaging{zip, c.inner, c.staged};
        into_dst();
        paste();
        EXPECT_EQ(status(), c.status);
        for (const std::string& path : c.landed) EXPECT_TRUE(fs::exists(dir / ("dst/" + path))) << path;
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "/dst")) {
            if (!entry.is_directory()) names.push_back(entry.path().string());
        }
        // Comparing the number as well as the names catches files that landed without being
        // expected.
        EXPECT_EQ(names.size(), c.landed.size()) << c.status;
        // The staging is spent exactly when something was extracted; the failed case has no landed
        // files and keeps it.
        EXPECT_EQ(state.paste.archive.has_value(), c.landed.empty()) << c.status;
    }
    state.paste.archive = ArchiveStaging{zip, "", {"x.txt"}};
    pane().location.source = RemoteFolderSource{RemoteTarget{.host = "h", .user = "u", .remote_path = "/srv/"}};
    paste_from_system_clipboard(state, false, note_now());
    EXPECT_EQ(status(), "archive entries can only be pasted into a local folder");
    EXPECT_TRUE(state.paste_jobs.empty());
}

TEST_F(Paste, AnArchiveEntryClashOpensTheDialog) {
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"notes.txt", "new"}}));
    dir.write("dst/notes.txt", "old");
    state.paste.archive = ArchiveStaging{zip, "", {"notes.txt"}};
    into_dst();
    paste();
    ASSERT_TRUE(state.paste.pending.has_value());
    EXPECT_EQ(state.paste.pending->conflicts, std::vector<std::string>{"notes.txt"});
    // The dialog has no details to show for the incoming side of an archive entry, so that cell
    // holds a dash.
    EXPECT_EQ(paste_conflict_rows(*state.paste.pending).front().incoming, "\u2014");
    apply();
    EXPECT_EQ(status(), "extracted 1 file");
    EXPECT_EQ(read_text(dir / "dst/notes.txt"), "old");
    EXPECT_EQ(read_text(dir / "dst/notes - Copy.txt"), "new");
    EXPECT_FALSE(state.paste.archive.has_value());
}

TEST(PathForms, TheSixForms) {
    struct Case {
        const char* path;
        int form;
        const char* text;
    };
    // The root has no parent, so forms 1 and 5 give an empty text. Form 4 drops only the last
    // extension, archive.tar.gz becoming archive.tar. The URL forms keep a space as it is, and a
    // number outside the six, 9 here, gives the full path like form 0.
    for (const Case& c : {Case{"/", 1, ""}, Case{"/", 5, ""}, Case{"/w/archive.tar.gz", 4, "archive.tar"},
                          Case{"/w/a b.txt", 3, "file:///w/a b.txt"}, Case{"/w/a b.txt", 0, "/w/a b.txt"},
                          Case{"/w/a b.txt", 9, "/w/a b.txt"}, Case{"/w/a b.txt", 1, "/w"},
                          Case{"/w/a b.txt", 2, "a b.txt"}, Case{"/w/a b.txt", 5, "file:///w"}}) {
        EXPECT_EQ(path_form_text(c.path, c.form), c.text) << c.path << " " << c.form;
    }
}

// Adds nothing to Paste; it gives these tests their own suite name while they share the clipboard
// fake and the helpers.
struct PathCommands : Paste {};

TEST_F(PathCommands, TheUserGuideBesideTheProgramElseOnline) {
    // The program file itself is not created: only its folder matters, as that is where help.html
    // is looked for.
    override_exe_path_for_tests(dir / "tovimar");
    EXPECT_EQ(user_guide_url(), "https://tovimar.app/guide?lang=en");
    dir.write("help.html", "<p>guide</p>");
    EXPECT_EQ(user_guide_url(), "file://" + (dir / "help.html") + "?lang=en");
    // The override outlives the fixture, so it is cleared before other tests ask for the program's
    // path.
    clear_exe_path_override();
}

TEST_F(PathCommands, CopyFullPathSaysWhatItCopied) {
    dir.write("a b.txt", "x");
    point_at("a b.txt");
    act(Action::CopyFullPath);
    EXPECT_EQ(clipboard.text, dir / "a b.txt");
    EXPECT_EQ(status(), "copied full path: " + (dir / "a b.txt"));
    act(Action::CopyParentPath);
    EXPECT_EQ(status(), "copied parent dir: " + dir.path());
    // Without a cursor item and with nothing selected there is no path to take, so the command
    // reports that instead of copying an empty text.
    pane().select.cursor.reset();
    act(Action::CopyFileName);
    EXPECT_EQ(status(), "no file selected");
}

TEST_F(PathCommands, ChooserWritesBothFilesThenQuits) {
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    write_chooser_output(state, note_now());
    EXPECT_EQ(status(), "not in chooser mode");
    // The folder out does not exist yet, so writing the result has to create it first.
    state.chooser_args.chooser_file = dir / "out/chosen.txt";
    state.chooser_args.chooser_cwd = dir / "out/cwd.txt";
    select({"a.txt", "b.txt"});
    act(Action::OpenSelected);
    // The paths are joined by a newline, with none after the last one.
    EXPECT_EQ(read_text(dir / "out/chosen.txt"), (dir / "a.txt") + "\n" + (dir / "b.txt"));
    EXPECT_EQ(read_text(dir / "out/cwd.txt"), dir.path());
    EXPECT_TRUE(state.quit_requested);
}

TEST_F(PathCommands, ChooserWithNothingSelectedWritesAnEmptyFileAndAnUnwritableOneKeepsRunning) {
    state.chooser_args.chooser_file = dir / "chosen.txt";
    clear_selection(pane());
    pane().select.cursor.reset();
    write_chooser_output(state, note_now());
    // Existence is checked on its own because an empty text alone does not show that a file was
    // written.
    EXPECT_TRUE(fs::exists(dir / "chosen.txt"));
    EXPECT_EQ(read_text(dir / "chosen.txt"), "");
    // Cleared so that the check after the second call speaks about that call alone.
    state.quit_requested = false;
    // Folders cannot be created under /proc, not even by root, so the write fails at its first
    // step whoever runs the test.
    state.chooser_args.chooser_file = "/proc/self/no/chosen.txt";
    write_chooser_output(state, note_now());
    EXPECT_FALSE(state.quit_requested);
    EXPECT_TRUE(status().starts_with("chooser failed: create dir failed: ")) << status();
}

}  // namespace
}  // namespace tovimar
