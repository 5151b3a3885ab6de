/*
 * Feeds presses, moves, hovers and releases into a PaneSelection, and checks the messages it
 * leaves and the drop it decides on. Status texts, requests and one-shot flags are stored until a
 * take call hands them over and clears them; redraws and events are counted separately. A drag
 * goes in order: a press arms it, enough movement starts it, hovering sets the target, and
 * take_drop ends it. What the drag needs from the disk comes from workers and takes effect only
 * through take_drag_disk_news, so tests wait for it before they check a result that depends on it.
 */
#include "pane/pane_selection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/other_fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The callbacks point at this object's counters, so it must stay where it was built.
struct Counted {
    PaneSelection model;
    int redraws = 0;
    int events = 0;
    Counted() {
        model.on_redraw = [this] { ++redraws; };
        model.on_event = [this] { ++events; };
    }
};

// Takes the workers' reads about the drag until all have come in (a generous deadline).
void take_disk_reads(PaneSelection& m) {
    // The deadline turns a lost answer into a failed test instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m.disk_reads_pending > 0 && std::chrono::steady_clock::now() < deadline) {
        if (!m.take_drag_disk_news()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(m.disk_reads_pending, 0u);
}

// Marks each item as no folder, even where the path is one, so a folder flag seen later must have
// come from the disk.
std::vector<PaneItemRef> items_named(const std::vector<std::string>& paths) {
    std::vector<PaneItemRef> items;
    for (const std::string& p : paths) items.push_back({p, false});
    return items;
}

TEST(PaneSelectionModel, ActivePaneRaisesAnEventOnlyWhenItChanges) {
    Counted c;
    c.model.set_active_pane("mid-left");
    EXPECT_EQ(c.events, 1);
    // Naming the pane that is already active adds no event, and both calls together give a single
    // redraw.
    c.model.request_active_pane("mid-left");
    EXPECT_EQ(c.events, 1);
    EXPECT_EQ(c.redraws, 1);
    EXPECT_TRUE(c.model.is_active_pane("mid-left"));
    EXPECT_FALSE(c.model.is_active_pane("mid-right"));
}

TEST(PaneSelectionModel, StatusAndRequestsAndWhichRaiseEvents) {
    // events is an exact count, whereas for redraws at least one is enough. An empty status or
    // request means that the call must not leave one.
    struct Case {
        const char* name;
        std::function<void(PaneSelection&)> run;
        std::optional<std::string> status;
        std::optional<std::string> request;
        int events;
        bool ops_finished = false;
    };
    // The show calls only change the text, while the post calls and the requests also raise an
    // event. Braces in a text given as it is stay in it; the translated forms fill them from the
    // given values.
    const Case cases[] = {
        {"shown as given", [](PaneSelection& m) { m.show_status("x {e}"); }, "x {e}", {}, 0},
        {"translated",
         [](PaneSelection& m) { m.show_status_tr("type to search"); },
         "type to search",
         {},
         0},
        {"translated with a value",
         [](PaneSelection& m) {
             m.show_status_tr("failed to open archive: {e}", {{"e", "bad"}});
         },
         "failed to open archive: bad",
         {},
         0},
        {"posted", [](PaneSelection& m) { m.post_status("copy failed"); }, "copy failed", {}, 1},
        {"operation done",
         [](PaneSelection& m) { m.mark_operation_done("copy"); },
         "copy done",
         {},
         1,
         true},
        {"drop started",
         [](PaneSelection& m) {
             m.post_status_tr("{kind_label} in progress...", {{"kind_label", "move"}});
         },
         "move in progress...",
         {},
         1},
        {"remote form", [](PaneSelection& m) { m.request_remote_form(); }, {}, "remote:", 1},
        {"quick look", [](PaneSelection& m) { m.request_quick_look(); }, {}, "quicklook:", 1},
        {"right dock", [](PaneSelection& m) { m.request_right_dock(); }, {}, "dock:right", 1},
        {"location", [](PaneSelection& m) { m.request_location("/tmp/"); }, {}, "/tmp/", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted m;
        c.run(m.model);
        EXPECT_EQ(m.events, c.events);
        EXPECT_GE(m.redraws, 1);
        const PendingState taken = m.model.take_pending_state();
        EXPECT_EQ(taken.status_text, c.status);
        EXPECT_EQ(taken.pending_request, c.request);
        EXPECT_EQ(taken.ops_finished, c.ops_finished);
        // The first take emptied the state, so a message cannot be handled twice.
        const PendingState again = m.model.take_pending_state();
        EXPECT_FALSE(again.status_text || again.pending_request || again.ops_finished);
    }
}

TEST(PaneSelectionModel, OneShotFlagsAndOpenRequestsAreTakenOnce) {
    Counted c;
    c.model.mark_row_pressed();
    c.model.mark_pane_clicked();
    EXPECT_EQ(c.redraws, 1);  // a pane click asks for no redraw
    EXPECT_EQ(c.events, 2);
    PendingState taken = c.model.take_pending_state();
    EXPECT_TRUE(taken.row_pressed);
    EXPECT_TRUE(taken.pane_clicked);
    taken = c.model.take_pending_state();
    EXPECT_FALSE(taken.row_pressed || taken.pane_clicked);

    c.model.request_focus_pane(2);
    c.model.request_open_folder("/a/", false);
    // This request, made with true, does not replace "/a/", and the four calls raise three events:
    // 2 + 3 = 5.
    c.model.request_open_folder("/b/", true);
    c.model.request_open_in_other("/c/", false);
    EXPECT_EQ(c.events, 5);
    OpenRequests open = c.model.take_open_requests();
    EXPECT_EQ(open.focus_pane_request, 2u);
    EXPECT_EQ(open.open_in_active, "/a/");
    EXPECT_EQ(open.open_in_other, "/c/");
    open = c.model.take_open_requests();
    EXPECT_FALSE(open.focus_pane_request || open.open_in_active || open.open_in_other);

    // Preview settings are stored without an event, so the count stays at 5.
    c.model.set_preview_settings({true, 4, 800.0f, 1000.0f});
    EXPECT_EQ(c.events, 5);
    EXPECT_EQ(c.model.preview, (PreviewSettings{true, 4, 800.0f, 1000.0f}));
}

TEST(PaneSelectionDrag, LabelAndRowsWhenArmed) {
    TempDir dir;
    dir.write("a.txt", "");
    dir.write("sub/x", "");
    Counted c;
    // Without items there is nothing to drag, so the press does not arm.
    c.model.begin_drag_press({}, "mid-left", {0, 0});
    EXPECT_FALSE(c.model.drag_source_pane);
    EXPECT_EQ(c.redraws, 0);

    // A file, a folder, a missing path and the root, all given as files. The 4 in the label counts
    // all of them, a.txt included.
    c.model.begin_drag_press(items_named({dir / "a.txt", dir / "sub", dir / "gone", "/"}),
                             "mid-left", {10, 10});
    EXPECT_EQ(c.model.drag_label, "a.txt and 4 items");
    ASSERT_EQ(c.model.drag_rows.size(), 4u);
    // The rows exist at once with their names, but the folder flags are checked only after the
    // workers' answers are in.
    take_disk_reads(c.model);
    EXPECT_FALSE(c.model.drag_rows[0].is_dir);
    EXPECT_TRUE(c.model.drag_rows[1].is_dir);  // read from the disk, not from the item
    EXPECT_FALSE(c.model.drag_rows[2].is_dir);
    // The root has no last path part to show, so the row gets a general name.
    EXPECT_EQ(c.model.drag_rows[3].name, "File");
    EXPECT_EQ(c.model.drag_first_path, dir / "a.txt");
    EXPECT_EQ(c.model.drag_source_folder, dir.path());
    // Until something is hovered, the target is the pane the drag began in, so a release there
    // does nothing.
    EXPECT_EQ(c.model.drop_target, DropTarget(DropOnPane{"mid-left"}));
    EXPECT_FALSE(c.model.dragging);

    // A new press replaces the drag that was armed before; a single item is labelled with its name
    // alone.
    c.model.begin_drag_press(items_named({dir / "sub"}), "mid-left", {0, 0});
    EXPECT_EQ(c.model.drag_label, "sub");
    take_disk_reads(c.model);
    EXPECT_TRUE(c.model.drag_first_is_dir);
}

TEST(PaneSelectionDrag, StartsAtSixPixelsAndIgnoresTinyMoves) {
    Counted c;
    c.model.track_drag_pointer(50, 50);  // no press: nothing
    EXPECT_EQ(c.redraws, 0);
    c.model.begin_drag_press(items_named({"/tmp/a"}), "mid-left", {0, 0});
    const int armed = c.redraws;
    // 3 and 4 give a distance of 5, below the 6 px that start a drag.
    c.model.drag_pointer_move(3, 4, {});  // 5 px
    EXPECT_FALSE(c.model.dragging);
    EXPECT_EQ(c.redraws, armed);
    c.model.drag_pointer_move(0, 6, {});  // 6 px
    EXPECT_TRUE(c.model.dragging);
    EXPECT_EQ(c.model.drag_last_point, (DragPoint{0, 6}));
    // From (0, 6) to (1, 7) is about 1.4 px, so the last point stays, and the next move is
    // measured from (0, 6) again.
    c.model.drag_pointer_move(1, 7, {});  // under 2 px from the last point
    EXPECT_EQ(c.model.drag_last_point, (DragPoint{0, 6}));
    c.model.drag_pointer_move(2, 6, {});  // exactly 2 px
    EXPECT_EQ(c.model.drag_last_point, (DragPoint{2, 6}));
    EXPECT_EQ(c.redraws, armed + 1) << "only the start of the drag redraws, not its moves";

    // A press that moved 5 px and is released is a click.
    c.model.begin_drag_press(items_named({"/tmp/a"}), "mid-left", {0, 0});
    c.model.drag_pointer_move(5, 0, {});
    EXPECT_FALSE(c.model.take_drop("mid-right", {}));
    EXPECT_FALSE(c.model.drag_source_pane);
}

struct DropCase {
    const char* name;
    std::vector<std::string> items;
    std::function<void(PaneSelection&)> hover;
    const char* release_pane;
    bool ctrl_at_move;
    bool ctrl_at_release;
    // No value means that the release drops nothing. A PaneDrop holds the items, the target
    // folder, which is empty when the pane itself is the target, and whether to move.
    std::optional<PaneDrop> expected;
};

TEST(PaneSelectionDrag, TakeDrop) {
    // Captures by value, because the returned function runs long after this call's arguments are
    // gone.
    const auto folder_row = [](const char* path, const char* pane) {
        return [=](PaneSelection& m) { m.drag_hover_row(0, 40, {path, true}, pane); };
    };
    const auto file_row = [](const char* path, const char* pane) {
        return [=](PaneSelection& m) { m.drag_hover_row(0, 40, {path, false}, pane); };
    };
    const auto nothing = [](PaneSelection&) {};
    const auto cleared = [](PaneSelection& m) { m.set_drop_target(std::monostate{}); };
    // Whether a folder would land in itself is decided by whole path parts, with case respected:
    // /tmp/d/ and /tmp/d/e/f are refused for /tmp/d, but /tmp/dd is not. One such item cancels the
    // whole drop, as /tmp/x shows when it is dragged together with /tmp/d.
    const std::vector<DropCase> cases = {
        {"over the source pane", {"/tmp/a"}, nothing, "src", false, false, std::nullopt},
        {"over the other pane",
         {"/tmp/a"},
         [](PaneSelection& m) { m.drag_hover_pane("dst"); },
         "dst",
         false,
         false,
         PaneDrop{{{"/tmp/a", false}}, "", true}},
        {"no target, released over the source",
         {"/tmp/a"},
         cleared,
         "src",
         false,
         false,
         std::nullopt},
        {"no target, released elsewhere",
         {"/tmp/a"},
         cleared,
         "dst",
         false,
         false,
         PaneDrop{{{"/tmp/a", false}}, "", true}},
        {"a file row is its pane",
         {"/tmp/a"},
         file_row("/tmp/b.txt", "dst"),
         "dst",
         false,
         false,
         PaneDrop{{{"/tmp/a", false}}, "", true}},
        {"onto a folder row",
         {"/tmp/a", "/tmp/b"},
         folder_row("/srv/in", "src"),
         "src",
         false,
         false,
         PaneDrop{{{"/tmp/a", false}, {"/tmp/b", false}}, "/srv/in", false}},
        {"folder onto itself",
         {"/tmp/d"},
         folder_row("/tmp/d/", "dst"),
         "dst",
         false,
         false,
         std::nullopt},
        {"folder into itself",
         {"/tmp/x", "/tmp/d"},
         folder_row("/tmp/d/e/f", "dst"),
         "dst",
         false,
         false,
         std::nullopt},
        {"other case is another folder",
         {"/tmp/A"},
         folder_row("/tmp/a/x", "dst"),
         "dst",
         false,
         false,
         PaneDrop{{{"/tmp/A", false}}, "/tmp/a/x", false}},
        {"a name prefix is not a parent",
         {"/tmp/d"},
         folder_row("/tmp/dd", "dst"),
         "dst",
         false,
         false,
         PaneDrop{{{"/tmp/d", false}}, "/tmp/dd", false}},
        {"ctrl let go before the release: the release's keys decide",
         {"/tmp/a"},
         [](PaneSelection& m) { m.drag_hover_pane("dst"); },
         "dst",
         true,
         false,
         PaneDrop{{{"/tmp/a", false}}, "", true}},
        {"ctrl at the release copies",
         {"/tmp/a"},
         [](PaneSelection& m) { m.drag_hover_pane("dst"); },
         "dst",
         false,
         true,
         PaneDrop{{{"/tmp/a", false}}, "", false}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaneSelection m;
        m.set_pane_drops_copy(false);  // these items lie nowhere: folder rows copy them
        m.begin_drag_press(items_named(c.items), "src", {0, 0});
        m.drag_pointer_move(0, 20, {c.ctrl_at_move});
        // This move carries no keys and so undoes a Ctrl from the move before; over the source
        // pane with the setting on move, the choice is then no copy.
        m.drag_pointer_move(0, 30, {});
        EXPECT_EQ(m.drag_copy, false);
        if (c.ctrl_at_move) m.drag_pointer_move(0, 35, {.ctrl = true});
        c.hover(m);
        // The keys given here replace those of the last move, so Ctrl held earlier does not
        // matter.
        EXPECT_EQ(m.take_drop(c.release_pane, {c.ctrl_at_release}), c.expected);
        // The drag is over whether or not the release gave a drop.
        EXPECT_FALSE(m.drag_source_pane);
        EXPECT_FALSE(m.dragging);
        EXPECT_TRUE(m.drag_items.empty());
    }
}

// The choice a release would make is kept live (the ghost shows it) as the target, the keys and
// the setting change, and the release takes it.
TEST(PaneSelectionDrag, CopyOrMoveFollowsTargetKeysAndSetting) {
    TempDir dir;
    dir.write("src/a.txt", "a");
    dir.write("in/x", "");
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    // The copy rule for another filesystem needs a second one that can be written to; without it
    // the test is skipped and says why.
    if (!other) GTEST_SKIP() << why;
    const std::string same_fs_folder = dir / "in";
    const std::string other_fs_folder = other->path();
    const auto onto = [](std::string folder) {
        return [folder](PaneSelection& m) { m.drag_hover_row(0, 40, {folder, true}, "dst"); };
    };
    const auto over_pane = [](PaneSelection& m) { m.drag_hover_pane("dst"); };
    struct Case {
        const char* name;
        bool pane_drops_copy;
        std::function<void(PaneSelection&)> hover;
        DropKeys keys;
        bool copy;
    };
    // Over a pane the setting decides, unless Ctrl asks for a copy. Over a folder row the
    // filesystem decides, unless Ctrl or Shift does. Each folder case has the setting opposite to
    // its expected result, so it would fail if the setting were used there.
    const Case cases[] = {
        {"pane, setting copy", true, over_pane, {}, true},
        {"pane, setting move", false, over_pane, {}, false},
        {"pane, setting move, Ctrl", false, over_pane, {.ctrl = true}, true},
        {"pane, Shift keeps the setting", true, over_pane, {.shift = true}, true},
        {"folder on the same filesystem", true, onto(same_fs_folder), {}, false},
        {"folder on the same filesystem, Ctrl", false, onto(same_fs_folder), {.ctrl = true}, true},
        {"folder on another filesystem", false, onto(other_fs_folder), {}, true},
        {"folder on another filesystem, Shift", true, onto(other_fs_folder), {.shift = true},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted counted;
        PaneSelection& m = counted.model;
        m.set_pane_drops_copy(c.pane_drops_copy);
        m.begin_drag_press(items_named({dir / "src/a.txt"}), "src", {0, 0});
        m.drag_pointer_move(0, 20, {});
        c.hover(m);
        // Without this wait a folder row would still copy for lack of an answer, and the
        // same-filesystem cases would start from the wrong choice.
        take_disk_reads(m);
        // Keys pressed and released while the pointer rests turn the choice both ways.
        const bool before = m.drag_copy;
        const int redraws = counted.redraws;
        m.set_drag_keys(c.keys);
        EXPECT_EQ(m.drag_copy, c.copy);
        // A redraw is required only if the keys turned the choice; otherwise the ghost already
        // shows the right one.
        if (before != c.copy) EXPECT_GT(counted.redraws, redraws);
        m.set_drag_keys({});
        EXPECT_EQ(m.drag_copy, before);
        // The keys were let go just before, so a matching result shows that the release uses its
        // own.
        const std::optional<PaneDrop> drop = m.take_drop("dst", c.keys);
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->move, !c.copy);
    }
}

// The disk is read off the UI thread: a folder row copies until its filesystem and the items'
// are known, and each folder is read once per drag.
TEST(PaneSelectionDrag, AFolderRowCopiesUntilTheDiskAnswers) {
    TempDir dir;
    dir.write("src/a.txt", "a");
    dir.write("in/x", "");
    Counted counted;
    PaneSelection& m = counted.model;
    m.begin_drag_press(items_named({dir / "src/a.txt"}), "src", {0, 0});
    m.drag_pointer_move(0, 20, {});
    m.drag_hover_row(0, 40, {dir / "in", true}, "dst");
    EXPECT_TRUE(m.drag_copy);
    EXPECT_GE(m.disk_reads_pending, 1u) << "the folder's read has just begun";
    const int redraws = counted.redraws;
    take_disk_reads(m);
    EXPECT_FALSE(m.drag_copy) << "the same filesystem moves";
    EXPECT_GT(counted.redraws, redraws) << "the ghost turns to move";
    // Leaving the row and coming back asks for the same folder again; the answer kept for this
    // drag is used at once.
    m.drag_hover_pane("dst");
    m.drag_hover_row(0, 40, {dir / "in", true}, "dst");
    EXPECT_EQ(m.disk_reads_pending, 0u) << "read once";
    EXPECT_FALSE(m.drag_copy);
    // A drag that ended takes no news of its reads.
    m.cancel_drag();
    // Answers may still come in after the end, and they must not change a drag that is no longer
    // there.
    EXPECT_FALSE(m.take_drag_disk_news());
}

TEST(PaneSelectionDrag, HoverAndDragOutNeedAnArmedDrag) {
    PaneSelection m;
    // Hovering without a press must not set a target, or a later drag could begin with a stale
    // one.
    m.drag_hover_row(0, 0, {"/tmp/d", true}, "dst");
    m.drag_hover_pane("dst");
    EXPECT_EQ(m.drop_target, DropTarget(std::monostate{}));
    m.begin_drag_press(items_named({"/tmp/a"}), "src", {0, 0});
    EXPECT_TRUE(m.take_drag_out_items().empty());  // not dragging yet: nothing changes
    EXPECT_TRUE(m.drag_source_pane);
    // Moves outside the window start a drag by the same rule: 10 px is past the 6 px limit.
    m.drag_pointer_move_outside(10, 0, {});
    EXPECT_TRUE(m.dragging);
    EXPECT_EQ(m.take_drag_out_items(), items_named({"/tmp/a"}));
    // Handing the items over ends the drag inside the program.
    EXPECT_FALSE(m.drag_source_pane);
}

}  // namespace
}  // namespace tovimar
