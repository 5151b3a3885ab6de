/*
 * Builds a pane over a temporary folder in a shown window, sends it mouse and key events, and
 * checks the pane's state, its widgets and the files on disk. The rig owns the pane, the view and
 * the selection state the two share. Tests change the pane directly or through events, call sync()
 * where the view must catch up with a direct change, then find widgets by object name and items by
 * id. Listings finish inside the call that asks for them, so a check can follow at once. Ids start
 * with "mid-left", the one pane under test.
 */
#include "pane/ui/pane_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "data/app_log.h"
#include "kit/applied_palette.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/qt_text.h"
#include "pane/inline_rename.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/file_tree.h"
#include "pane/pane_metrics.h"
#include "pane/path_edit.h"
#include "pane/ui/pane_bars.h"
#include "settings/theme_families.h"
#include "support/scoped_env.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// A pane listing a real folder (listings run inline) in a shown view.
struct PaneViewRig {
    // Members are destroyed in reverse order, so the view goes before the pane it shows, and both
    // go before the environment and the data folder they were built in.
    testing::TempDataDir data;
    testing::ScopedEnv env;
    std::shared_ptr<PaneSelection> shared = std::make_shared<PaneSelection>();
    std::shared_ptr<MidColumnPanel> pane;
    std::unique_ptr<PaneView> view;

    // Leaves the view laid out at the given width and 500 px high, with the folder already listed.
    // The final sync() runs after the window is exposed, so the tests start from a layout made at
    // the real size.
    explicit PaneViewRig(const std::string& folder, int width = 700) {
        // Set before the pane exists, so lookups through HOME or XDG_DATA_HOME made while it is
        // built land in the temporary folder and not in the user's own.
        env.set("HOME", data.exe_dir()).set("XDG_DATA_HOME", data.exe_dir() + "/xdg");
        PaneJobs jobs;
        // The job is handed over before there is a pane to point at, so it keeps the address of
        // the weak pointer and locks it when a listing is asked for. That address ties the job to
        // this rig object: a copied or moved rig would leave the job looking at the old one. A
        // weak pointer also keeps the pane from owning itself through its own job.
        std::weak_ptr<MidColumnPanel>* self = &weak;
        jobs.list_local = [self](LocalListingRequest request) {
            if (auto p = self->lock()) apply_local_listing(*p, run_local_listing(request));
        };
        pane = std::make_shared<MidColumnPanel>(
            new_mid_column_panel("mid-left", shared, std::move(jobs), {"/"}));
        // Must come before navigate_pane: until it is set the job's lock() gives null and the
        // listing request is dropped, leaving the pane without rows.
        weak = pane;
        navigate_pane(*pane, folder);
        // The pane under test starts inactive, so the first click in a test activates it. That is
        // why several tests click the same row twice before they try anything else.
        shared->set_active_pane("mid-right");
        view = std::make_unique<PaneView>(pane, shared, nullptr);
        view->resize(width, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->sync();
    }

    // Gives null when no child has that name or the child is not a T. A hidden widget is still
    // found, so tests check isVisible() separately.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return view->findChild<T*>(name);
    }
    // In the view's coordinates, not the list's. An item that isn't laid out has an empty rect and
    // fails the test here, before a click lands somewhere meaningless.
    QPoint centre_of(const QString& id) const {
        const QRect rect = view->rect_of(id);
        EXPECT_FALSE(rect.isEmpty()) << id.toStdString();
        return rect.center();
    }
    // Presses and releases on an item of the list, moving `drag` px in between.
    void click(const QString& id, Qt::KeyboardModifiers mods = {}, int drag = 0,
               Qt::MouseButton button = Qt::LeftButton) {
        QWidget* list = view->list();
        // centre_of() answers in the view's coordinates while the events go to the list, so the
        // point is mapped first. The list sits below the bars, and an unmapped point would hit a
        // lower row.
        const QPoint at = list->mapFrom(view.get(), centre_of(id));
        QTest::mousePress(list, button, mods, at);
        if (drag) QTest::mouseMove(list, at + QPoint(drag, 0));
        QTest::mouseRelease(list, button, mods, at + QPoint(drag, 0));
    }
    // Keeps the order the selection itself holds, so comparing the result with a list also checks
    // that order.
    std::vector<std::string> selected_names() const {
        std::vector<std::string> names;
        for (const PaneItemRef& item : pane->select.selection) {
            // A path without a slash stays whole: for ".." rfind gives npos, and npos + 1 wraps to
            // 0.
            names.push_back(item.path.substr(item.path.rfind('/') + 1));
        }
        return names;
    }

    std::weak_ptr<MidColumnPanel> weak;
};

// Four entries that the pane lists as sub, a.txt, b.txt, c.md, so row ids 0 to 3 stand for them in
// that order. The files hold 1, 2 and 3 bytes. Tests that click by row number depend on this
// order.
struct Folder {
    TempDir dir;
    Folder() {
        dir.write("a.txt", "a");
        dir.write("b.txt", "bb");
        dir.write("c.md", "ccc");
        dir.write("sub/inner.txt", "x");
    }
};

TEST(PaneView, DetailsShowsEveryPartById) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    EXPECT_EQ(rig.view->objectName(), "pane-root-mid-left");
    for (const char* name :
         {"path-bar-mid-left", "files-mid-left", "cols-mid-left", "mid-left-col-name",
          "mid-left-col-size", "mid-left-col-mtime", "mid-left-col-kind", "mid-left-sep-1",
          "mid-left-sep-2", "view-mode-mid-left", "files-scroll-mid-left", "up-row-mid-left",
          "files-list-wrap-mid-left", "files-list-mid-left"}) {
        // A missing widget ends the test with ASSERT, since the next line dereferences it; a
        // hidden one is reported and the loop goes on.
        QWidget* widget = rig.find(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
    }
    ASSERT_EQ(rig.pane->listing.rows.size(), 4u);
    EXPECT_EQ(rig.view->list()->item_count(), 6u);  // two fillers
    for (int i = 0; i < 4; ++i) {
        const QString id = QStringLiteral("mid-left-row-%1").arg(i);
        // Checks that rect_of() and id_at() are inverses: the centre of the rect given for an id
        // must lead back to that id.
        EXPECT_EQ(rig.view->id_at(rig.centre_of(id)), id);
    }
    // The fillers are blank space without ids.
    EXPECT_TRUE(rig.view->rect_of("mid-left-row-4").isEmpty());
    const QRect last = rig.view->rect_of("mid-left-row-3");
    // One row height below the last row's centre is the middle of the first filler, which answers
    // with an empty id.
    EXPECT_EQ(rig.view->id_at(last.center() + QPoint(0, last.height())), "");
    // Breadcrumbs: the last piece is the current folder, cut to the 700 px window's budget of
    // 10 characters less its own 3.
    const auto crumbs = rig.find("path-bar-mid-left")->findChildren<QToolButton*>();
    ASSERT_FALSE(crumbs.isEmpty());
    // 10 less 3 leaves 7 characters: six of the folder's name and the ellipsis. The text therefore
    // depends on how the temporary folder's name begins.
    EXPECT_EQ(crumbs.back()->text(), "tovima…");
    EXPECT_NE(rig.find("path-ellipsis-mid-left"), nullptr);
}

TEST(PaneView, GridAndTreeShowTheirIds) {
    Folder folder;
    PaneViewRig rig(folder.dir.path(),
                    600);  // floor(576 / 120) = 4 tiles per line
    set_pane_view_mode(*rig.pane, PaneViewMode::grid);
    rig.view->sync();
    EXPECT_NE(rig.find("files-grid-mid-left-4"), nullptr);
    EXPECT_FALSE(rig.find("up-row-mid-left")->isVisible());
    EXPECT_EQ(rig.view->list()->item_count(),
              2u);  // one line of tiles and one more
    // Tile 3 is the fourth entry and the last tile of the first line. Tiles keep ids of their own
    // although the list counts whole lines as its items.
    EXPECT_EQ(rig.view->id_at(rig.centre_of("mid-left-tile-3")), "mid-left-tile-3");

    set_pane_view_mode(*rig.pane, PaneViewMode::file_tree);
    const PaneEntry sub = rig.pane->listing.rows[0];
    ASSERT_TRUE(sub.is_dir);
    // The tree's rows are put in by hand, with the file one level below its folder, so the test
    // needs no expanding. They are set after the mode change and before the sync() that lays them
    // out.
    rig.pane->tree.rows = {{sub, 0},
                           {make_pane_entry("inner.txt", sub.path() + "/inner.txt", 1, false), 1}};
    rig.view->sync();
    EXPECT_NE(rig.find("files-tree-mid-left"), nullptr);
    EXPECT_TRUE(rig.find("up-row-mid-left")->isVisible());
    EXPECT_EQ(rig.view->id_at(rig.centre_of("tree-disc-mid-left-0")), "tree-disc-mid-left-0");
    EXPECT_EQ(rig.view->id_at(rig.centre_of("tree-row-mid-left-1")), "tree-row-mid-left-1");
    // The file's row has a disc rect too, although a file has nothing to expand.
    EXPECT_TRUE(rig.view->rect_of("tree-disc-mid-left-1").isValid());
}

// How far apart two colours are: the largest difference of one channel.
int channel_distance(const QColor& a, const QColor& b) {
    // Alpha is left out. For (10, 20, 30) and (12, 50, 25) the differences are 2, 30 and 5, so the
    // distance is 30.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// In every palette the active pane's grid and tree show the selected item filled and the cursor
// item ringed in the accent, each apart from a plain item and from one another.
TEST(PaneViewSelection, GridAndTreeShowSelectionAndCursorInEveryPalette) {
    Folder folder;
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {false, true}) {
            const AppPalette palette = build_palette(family.id, dark);
            // Published before the rig is built, so the view is created and painted under this
            // palette. A new rig for each palette keeps colours from the previous one out of the
            // picture.
            publish_applied_theme(palette, {dark ? "dark" : "light", palette[PaletteToken::Bg],
                                            palette[PaletteToken::Surface],
                                            palette[PaletteToken::Text]});
            const std::string name = std::string(family.id) + (dark ? " dark" : " light");
            const QColor accent = to_qcolor(palette[PaletteToken::Accent]);
            PaneViewRig rig(folder.dir.path(), 600);
            rig.shared->set_active_pane("mid-left");
            const std::string d = folder.dir.path();
            rig.pane->select.cursor = PaneItemRef{d + "/a.txt", false};
            rig.pane->select.selection = {{d + "/b.txt", false}};
            // Listed as sub, a.txt, b.txt, c.md: the cursor, the selected and a plain item.
            for (const PaneViewMode mode : {PaneViewMode::grid, PaneViewMode::file_tree}) {
                set_pane_view_mode(*rig.pane, mode);
                if (mode == PaneViewMode::file_tree) {
                    // One flat row for each listed entry, all at depth 0, so index i means the
                    // same entry in the tree as in the grid and the checks below serve both modes.
                    rig.pane->tree.rows.clear();
                    for (const PaneEntry& row : rig.pane->listing.rows)
                        rig.pane->tree.rows.push_back({row, 0});
                }
                rig.view->sync();
                const QString item =
                    mode == PaneViewMode::grid ? "mid-left-tile-%1" : "tree-row-mid-left-%1";
                // Taken after sync(), so it shows the state just set. The item rects are used
                // directly as pixel positions in it, which holds at a device pixel ratio of 1.
                const QImage shot = rig.view->grab().toImage();
                const auto box = [&](int i) { return rig.view->rect_of(item.arg(i)); };
                // Inside the item's box, clear of its icon, name and rounded corners.
                const auto fill = [&](int i) {
                    return mode == PaneViewMode::grid
                               ? shot.pixelColor(box(i).left() + 4, box(i).center().y())
                               : shot.pixelColor(box(i).left() + 12, box(i).top() + 3);
                };
                // The middle of the item's top line, where a ring would be drawn and the rounded
                // corners don't reach.
                const auto edge = [&](int i) {
                    return shot.pixelColor(box(i).center().x(), box(i).top());
                };
                const std::string at = name + (mode == PaneViewMode::grid ? " grid" : " tree");
                EXPECT_GE(channel_distance(fill(2), fill(3)), 12) << at << ": selected vs plain";
                EXPECT_GE(channel_distance(fill(1), fill(3)), 12) << at << ": cursor vs plain";
                // The cursor and the selected item are told apart by this edge. Their fills are
                // compared with the plain item's but not with each other, so a change that gives
                // both the same fill still passes.
                EXPECT_LE(channel_distance(edge(1), accent), 40) << at << ": the cursor's ring";
                EXPECT_GE(channel_distance(edge(2), accent), 40) << at << ": a ring on the selected";
            }
        }
    }
}

TEST(PaneView, HeaderCellsFollowThePaneWidth) {
    Folder folder;
    struct Case {
        int width;
        bool modified;
        bool type;
    };
    // The widths fix ranges, not exact limits: the modified column must appear somewhere from 380
    // to 500 px and the type column from 501 to 520 px. The size column stays at all three.
    for (const Case c : {Case{379, false, false}, Case{500, true, false}, Case{520, true, true}}) {
        PaneViewRig rig(folder.dir.path(), c.width);
        // The pane's own width has to follow the widget's, since code that has just the pane reads
        // it from here.
        EXPECT_EQ(rig.pane->width.pixels, float(c.width));
        EXPECT_EQ(rig.find("mid-left-col-mtime")->isVisible(), c.modified) << c.width;
        EXPECT_EQ(rig.find("mid-left-col-kind")->isVisible(), c.type) << c.width;
        EXPECT_TRUE(rig.find("mid-left-col-size")->isVisible());
    }
}

TEST(PaneView, FirstClickIntoAnInactivePaneNeverOpens) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    rig.pane->app.single_click_opens = true;
    const std::string before = rig.pane->location.current_location;
    rig.click("mid-left-row-0");  // the folder "sub"
    // The one press activates the pane and selects the row, but the folder stays the same even
    // with single_click_opens on.
    EXPECT_EQ(rig.shared->active_pane_id, "mid-left");
    EXPECT_EQ(rig.pane->location.current_location, before);
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"sub"}));
    rig.click("mid-left-row-1");
    rig.click("mid-left-row-0");  // now active: a single click opens
    EXPECT_NE(rig.pane->location.current_location, before);
}

TEST(PaneView, CtrlTogglesShiftSelectsARange) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    rig.click("mid-left-row-1");
    rig.click("mid-left-row-1");  // the pane is active from here on
    // Row 3 joins row 1, and the same modifier on row 1 then takes it out again, leaving c.md
    // alone.
    rig.click("mid-left-row-3", Qt::ControlModifier);
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"a.txt", "c.md"}));
    rig.click("mid-left-row-1", Qt::ControlModifier);
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"c.md"}));
    // A plain click drops the old selection and sets the start of the range, so the shift click on
    // row 2 takes rows 0 to 2.
    rig.click("mid-left-row-0");
    rig.click("mid-left-row-2", Qt::ShiftModifier);
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"sub", "a.txt", "b.txt"}));
}

TEST(PaneView, PressInsideASelectionNarrowsOnlyOnAPlainRelease) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    rig.click("mid-left-row-0");
    rig.click("mid-left-row-0");
    rig.click("mid-left-row-2", Qt::ShiftModifier);
    ASSERT_EQ(rig.selected_names().size(), 3u);
    // The limit lies between 5 and 6 px. Narrowing has to wait for the release, because at the
    // press it isn't yet known whether the user means to drag all three items or pick one.
    rig.click("mid-left-row-1", {}, 6);  // a drag: the selection stays
    EXPECT_EQ(rig.selected_names().size(), 3u);
    rig.click("mid-left-row-1", {}, 5);  // a click: that row alone
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"a.txt"}));
}

TEST(PaneView, RightClickSelectsAnUnselectedRowAlone) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    rig.click("mid-left-row-0");
    rig.click("mid-left-row-0");
    rig.click("mid-left-row-1", Qt::ShiftModifier);
    // Row 1 is already one of the two selected, so both stay and a menu action can apply to them
    // together. Row 3 is outside, so the next right click replaces the selection.
    rig.click("mid-left-row-1", {}, 0, Qt::RightButton);
    EXPECT_EQ(rig.selected_names().size(), 2u);
    rig.click("mid-left-row-3", {}, 0, Qt::RightButton);
    EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"c.md"}));
}

TEST(PaneView, DoubleClickLogsAndOpensOnlyWithTheClickFlag) {
    Folder folder;
    TempDir logs;
    // Opened before the double clicks, so the lines they write end up in this test's own folder.
    open_app_log(logs.path(), 1'700'000'000);
    PaneViewRig rig(folder.dir.path());
    const std::string before = rig.pane->location.current_location;
    rig.pane->view.mouse_click = false;
    QWidget* list = rig.view->list();
    const QPoint at = list->mapFrom(rig.view.get(), rig.centre_of("mid-left-row-0"));
    // With the flag off the double click still writes its log line, with click=false, but the
    // location must not change. Since nothing moved, the same point serves for the second try.
    QTest::mouseDClick(list, Qt::LeftButton, {}, at);
    EXPECT_EQ(rig.pane->location.current_location, before);
    ASSERT_TRUE(app_log_path());
    EXPECT_NE(testing::read_text(*app_log_path())
                  .find("[dbl] " + folder.dir.path() + "/sub dir=true click=false"),
              std::string::npos);
    rig.pane->view.mouse_click = true;
    QTest::mouseDClick(list, Qt::LeftButton, {}, at);
    // The location ends in a slash while the logged path does not, so the two can't be compared as
    // they are.
    EXPECT_EQ(rig.pane->location.current_location, folder.dir.path() + "/sub/");
}

TEST(PaneView, ChipsRefilterAtOnce) {
    Folder folder;
    folder.dir.write("Alpha.txt", "x");
    PaneViewRig rig(folder.dir.path());
    rig.pane->select.filter_text = "A";
    rig.pane->select.filter_mode = true;
    rig.view->sync();
    ASSERT_TRUE(rig.find("filter-bar-mid-left")->isVisible());
    // listing.rows holds the filtered rows: of five entries, sync() leaves the two whose names
    // contain an "a" in either case.
    const size_t loose = rig.pane->listing.rows.size();  // a.txt and Alpha.txt
    // No sync() follows, so the chip's own handler has to refilter the rows. The "A" in the text
    // now rules out a.txt.
    QTest::mouseClick(rig.find("fchip-smart-mid-left"), Qt::LeftButton);
    EXPECT_TRUE(rig.pane->select.smart_case);
    ASSERT_EQ(rig.pane->listing.rows.size(),
              1u);  // an upper-case letter matches case
    EXPECT_EQ(rig.pane->listing.rows[0].name, "Alpha.txt");
    EXPECT_EQ(loose, 2u);
    QTest::mouseClick(rig.find("filter-close-mid-left"), Qt::LeftButton);
    EXPECT_TRUE(rig.pane->select.filter_text.empty());
}

TEST(PaneView, EmptyAndFilteredStates) {
    TempDir empty;
    PaneViewRig rig(empty.path());
    EXPECT_NE(rig.find<QPushButton>("empty-mkdir-mid-left"), nullptr);
    const auto labels = rig.find("files-state-mid-left")->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "This folder is empty"; }));

    Folder folder;
    // A second rig beside the first, with the same object names in both. Each find() searches
    // under its own view, so they don't mix.
    PaneViewRig filtered(folder.dir.path());
    filtered.pane->select.filter_text = "zzz";
    filtered.view->sync();
    QPushButton* clear = filtered.find<QPushButton>("empty-clear-mid-left");
    ASSERT_NE(clear, nullptr);
    const auto texts = filtered.find("files-state-mid-left")->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](QLabel* l) { return l->text() == "No matches for \"zzz\""; }));
    // The button brings all four rows back and hides the message by itself, again without a sync()
    // from the test.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(filtered.pane->listing.rows.size(), 4u);
    EXPECT_FALSE(filtered.find("files-state-mid-left")->isVisible());
}

TEST(PaneView, ErrorStateOverRowsAndNoticeLine) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    // Set by hand while the four rows are still listed, to show that the error takes precedence
    // over rows that are there.
    rig.pane->listing.listing_notice = "Cannot read local directory: denied";
    rig.view->sync();
    EXPECT_TRUE(rig.find("files-state-mid-left")->isVisible());
    EXPECT_NE(rig.find<QPushButton>("empty-retry-mid-left"), nullptr);
    EXPECT_NE(rig.find<QPushButton>("empty-admin-mid-left"), nullptr);
    EXPECT_EQ(rig.find<QLabel>("notice-mid-left")->text(), "Cannot read local directory: denied");
    // A listing request raises this number by one, so a difference of exactly 1 shows that the
    // button read the folder once and not twice.
    const uint64_t reads = rig.pane->listing.local.generation;
    QTest::mouseClick(rig.find<QPushButton>("empty-retry-mid-left"), Qt::LeftButton);
    EXPECT_EQ(rig.pane->listing.local.generation, reads + 1);  // the folder is read again
}

TEST(PaneView, HeaderSortsAndSeparatorsResize) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    QTest::mouseClick(rig.find("mid-left-col-size"), Qt::LeftButton);
    EXPECT_EQ(rig.pane->view.sort_mode, SortMode::size);
    // A first click on size sorts downwards, largest first.
    EXPECT_FALSE(rig.pane->view.ascending);
    QWidget* sep = rig.find("mid-left-sep-1");
    EXPECT_EQ(sep->width(), 6);
    EXPECT_EQ(sep->cursor().shape(), Qt::SizeHorCursor);
    const QPoint at = sep->rect().center();
    QTest::mousePress(sep, Qt::LeftButton, {}, at);
    QTest::mouseMove(sep, at + QPoint(50, 0));
    QTest::mouseRelease(sep, Qt::LeftButton, {}, at + QPoint(50, 0));
    // The size column starts at 88, and a drag of 50 px to the right makes it 138. The release
    // also ends the resize, which the next line checks.
    EXPECT_EQ(rig.pane->view.column_widths[1], 138.0f);
    EXPECT_FALSE(rig.pane->view.column_resize);
    QTest::mouseDClick(rig.find("mid-left-sep-1"), Qt::LeftButton);
    EXPECT_EQ(rig.pane->view.column_widths[1], 88.0f);

    // The button goes from details to the tree and back, with no stop at the grid.
    QTest::mouseClick(rig.find("view-mode-mid-left"), Qt::LeftButton);
    EXPECT_EQ(rig.pane->view.view_mode, PaneViewMode::file_tree);
    QTest::mouseClick(rig.find("view-mode-mid-left"), Qt::LeftButton);
    EXPECT_EQ(rig.pane->view.view_mode, PaneViewMode::details);
}

// The pane's mouse handlers, one step each, every step on the pane the step before left.
TEST(PaneViewMouse, HandlersFollowTheirTable) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    QWidget* list = rig.view->list();
    const QRect last = rig.view->rect_of("mid-left-row-3");
    // Two row heights below the last row's centre, in blank space. This point and row0 are
    // measured once, so they hold while the list keeps its details layout; the step that switches
    // to the tree comes last and measures its own row.
    const QPoint background = list->mapFrom(rig.view.get(), last.center() + QPoint(0, 2 * last.height()));
    const QPoint row0 = list->mapFrom(rig.view.get(), rig.centre_of("mid-left-row-0"));
    const std::string start = rig.pane->location.current_location;
    const auto header = [&](const char* name) {
        QTest::mouseClick(rig.find(QString("mid-left-col-") + name), Qt::LeftButton);
    };
    // A newly chosen column starts in its own direction, downwards for size and modified, upwards
    // for name and type. A second click on the same column turns it round, as the two size steps
    // show.
    const auto sort = [&] { return std::pair(rig.pane->view.sort_mode, rig.pane->view.ascending); };
    const auto drag_separator = [&](const char* name, int dx) {
        QWidget* sep = rig.find(name);
        const QPoint at = sep->rect().center();
        QTest::mousePress(sep, Qt::LeftButton, {}, at);
        QTest::mouseMove(sep, at + QPoint(dx, 0));
        QTest::mouseRelease(sep, Qt::LeftButton, {}, at + QPoint(dx, 0));
    };

    // The act runs, then a sync(), then the check. State carries over, so moving or removing a
    // step can change what later ones start from.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Step> steps = {
        {"clicks off: a row press selects nothing",
         [&] {
             // Stays off for the next three steps as well, until the path edit step turns it on
             // again.
             rig.pane->view.mouse_click = false;
             rig.click("mid-left-row-1");
         },
         [&] { EXPECT_TRUE(rig.pane->select.selection.empty()); }},
        {"clicks off: a double click opens nothing",
         [&] { QTest::mouseDClick(list, Qt::LeftButton, {}, row0); },
         [&] { EXPECT_EQ(rig.pane->location.current_location, start); }},
        {"clicks off: a middle click on a folder asks for nothing",
         [&] { QTest::mouseClick(list, Qt::MiddleButton, {}, row0); },
         [&] {
             const OpenRequests asked = rig.shared->take_open_requests();
             EXPECT_FALSE(asked.open_in_active || asked.open_in_other);
         }},
        {"clicks off: a background press still activates the pane",
         [&] {
             // Set back to the other pane first, as otherwise an earlier click could have made
             // this one active and the check would prove nothing.
             rig.shared->set_active_pane("mid-right");
             QTest::mouseClick(list, Qt::LeftButton, {}, background);
         },
         [&] { EXPECT_EQ(rig.shared->active_pane_id, "mid-left"); }},
        {"a background press ends a path edit",
         [&] {
             rig.pane->view.mouse_click = true;
             begin_path_edit(*rig.pane);
             rig.view->sync();
             QTest::mouseClick(list, Qt::LeftButton, {}, background);
         },
         [&] { EXPECT_FALSE(rig.pane->input.path_edit); }},
        {"a press inside a multiple selection keeps it",
         [&] {
             rig.click("mid-left-row-1");
             rig.click("mid-left-row-3", Qt::ShiftModifier);
             // Just the press belongs to the act: the release would narrow the selection to row 2.
             // It comes at the end of the check, so that no button is still down when the next
             // step starts.
             QTest::mousePress(list, Qt::LeftButton, {},
                               list->mapFrom(rig.view.get(), rig.centre_of("mid-left-row-2")));
         },
         [&] {
             EXPECT_EQ(rig.selected_names(), (std::vector<std::string>{"a.txt", "b.txt", "c.md"}));
             QTest::mouseRelease(list, Qt::LeftButton, {},
                                 list->mapFrom(rig.view.get(), rig.centre_of("mid-left-row-2")));
         }},
        {"size header: largest first", [&] { header("size"); },
         [&] { EXPECT_EQ(sort(), std::pair(SortMode::size, false)); }},
        {"size header again: ascending", [&] { header("size"); },
         [&] { EXPECT_EQ(sort(), std::pair(SortMode::size, true)); }},
        {"name header after it: ascending", [&] { header("name"); },
         [&] { EXPECT_EQ(sort(), std::pair(SortMode::name, true)); }},
        {"modified header: newest first", [&] { header("mtime"); },
         [&] { EXPECT_EQ(sort(), std::pair(SortMode::modified, false)); }},
        {"type header: ascending", [&] { header("kind"); },
         [&] { EXPECT_EQ(sort(), std::pair(SortMode::type, true)); }},
        {"a separator dragged far left stops at 48", [&] { drag_separator("mid-left-sep-2", -400); },
         [&] {
             // From 132 a drag of -400 would give -268, so the width is held at the smallest
             // allowed.
             EXPECT_EQ(rig.pane->view.column_widths[kModifiedColumn], 48.0f);
             EXPECT_FALSE(rig.pane->view.column_resize);
         }},
        {"a double click on the separators restores 88 and 132",
         [&] {
             // Moves the size column to 118 so that the double click has something to undo. The
             // modified column is still at 48 from the step before.
             drag_separator("mid-left-sep-1", 30);
             QTest::mouseDClick(rig.find("mid-left-sep-1"), Qt::LeftButton);
             QTest::mouseDClick(rig.find("mid-left-sep-2"), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(rig.pane->view.column_widths[kSizeColumn], 88.0f);
             EXPECT_EQ(rig.pane->view.column_widths[kModifiedColumn], 132.0f);
         }},
        {"a release in the pane commits an open rename",
         [&] {
             begin_inline_rename(*rig.pane, folder.dir / "a.txt");
             // Stands in for typing. From here on a.txt is called renamed.txt on disk, which later
             // steps inherit.
             rig.pane->rename.text = "renamed.txt";
             rig.view->sync();
             QTest::mouseClick(list, Qt::LeftButton, {}, background);
         },
         [&] {
             EXPECT_FALSE(rig.pane->rename.target);
             EXPECT_EQ(testing::read_text(folder.dir / "renamed.txt"), "a");
         }},
        {"the up row selects \"..\" and drops the range anchor",
         [&] { QTest::mouseClick(rig.find("up-row-mid-left"), Qt::LeftButton); },
         [&] {
             // The up row is no listed entry, so it is selected as the bare path ".." and leaves
             // no row for a later range to start from.
             EXPECT_EQ(rig.pane->select.selection, (std::vector<PaneItemRef>{{"..", true}}));
             EXPECT_FALSE(rig.pane->select.range_anchor);
         }},
        {"a double click on a tree folder opens it in the tree",
         [&] {
             // Makes the test folder the tree's root, so that tree row 0 is sub. Opening it there
             // adds its path, without a trailing slash, to the expanded set.
             rig.pane->location.root_label = folder.dir.path();
             set_pane_view_mode(*rig.pane, PaneViewMode::file_tree);
             rig.view->sync();
             QTest::mouseDClick(list, Qt::LeftButton, {},
                                list->mapFrom(rig.view.get(), rig.centre_of("tree-row-mid-left-0")));
         },
         [&] { EXPECT_TRUE(rig.pane->tree.expanded.count(folder.dir / "sub")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        rig.view->sync();
        step.check();
    }
}

TEST(PaneView, FindBarCountsMatches) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    rig.pane->select.find_mode = true;
    rig.pane->select.find_text = "txt";
    rig.pane->select.cursor = PaneItemRef{folder.dir.path() + "/b.txt", false};
    rig.view->sync();
    auto* bar = rig.find<FindBar>("find-bar-mid-left");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    // Of the four names a.txt and b.txt contain "txt", and the cursor is on the second of them.
    EXPECT_EQ(bar->count_text(), "2 of 2");
    EXPECT_NE(rig.find("find-prev-mid-left"), nullptr);
    EXPECT_NE(rig.find("find-next-mid-left"), nullptr);
}

}  // namespace
}  // namespace tovimar

namespace tovimar {
namespace {

// Null while no rename input has been made. Once made it is hidden when the rename ends, not
// deleted, so a pointer to it can still be asked whether it is visible.
KitLineEdit* rename_input(const PaneViewRig& rig) {
    return rig.find<KitLineEdit>("rename-input-mid-left");
}

// The id of the row, tree row or tile that lists `name`.
QString item_id_of(const PaneViewRig& rig, const std::string& name) {
    const MidColumnPanel& pane = *rig.pane;
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        for (size_t i = 0; i < pane.tree.rows.size(); ++i) {
            if (pane.tree.rows[i].entry.name == name) return rig.view->list()->item_id(i);
        }
        return {};
    }
    for (size_t i = 0; i < pane.listing.rows.size(); ++i) {
        if (pane.listing.rows[i].name == name) return rig.view->list()->item_id(i);
    }
    return {};
}

TEST(PaneViewRename, AnEditorOverTheNameInEveryViewWithTheStemMarked) {
    for (const PaneViewMode mode :
         {PaneViewMode::details, PaneViewMode::grid, PaneViewMode::file_tree}) {
        SCOPED_TRACE(int(mode));
        Folder folder;
        folder.dir.write("report.final.pdf", "r");
        PaneViewRig rig(folder.dir.path());
        rig.pane->location.root_label = folder.dir.path();  // the tree's root: the folder
        set_pane_view_mode(*rig.pane, mode);
        rig.view->sync();
        // The stem ends at the last dot, so "report.final" is marked and ".pdf" is not. A folder's
        // name is marked whole.
        for (const auto& [name, marked] : std::vector<std::pair<std::string, QString>>{
                 {"report.final.pdf", "report.final"}, {"sub", "sub"}}) {
            begin_inline_rename(*rig.pane, folder.dir / name);
            rig.view->sync();
            KitLineEdit* input = rename_input(rig);
            ASSERT_NE(input, nullptr);
            EXPECT_TRUE(input->isVisible());
            EXPECT_EQ(input->text(), qs(name));
            EXPECT_EQ(input->selectedText(), marked);
            const QRect item = rig.view->rect_of(item_id_of(rig, name));
            // geometry() is in the parent's coordinates, so the centre is mapped from the parent,
            // not from the input itself, before it is compared with the item's rect.
            const QPoint centre =
                input->parentWidget()->mapTo(rig.view.get(), input->geometry().center());
            EXPECT_TRUE(item.contains(centre)) << name;
            cancel_inline_rename(*rig.pane);
            rig.view->sync();
            EXPECT_FALSE(input->isVisible());
        }
    }
}

TEST(PaneViewRename, TypingReplacesTheStemEditsAndEnterRenamesAtOnce) {
    Folder folder;
    PaneViewRig rig(folder.dir.path());
    // A widget can hold the keyboard focus just while its window is the active one, and the test
    // platform may not activate it unasked.
    QApplication::setActiveWindow(rig.view.get());
    begin_inline_rename(*rig.pane, folder.dir / "a.txt");
    rig.view->sync();
    KitLineEdit* input = rename_input(rig);
    ASSERT_NE(input, nullptr);
    // The stem "a" is marked, so typing replaces it and gives "renamedx.txt"; the backspace then
    // takes off the x. The extension is never touched.
    QTest::keyClicks(input, "renamedx");
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(input->text(), "renamed.txt");
    // The typed text has to reach the pane as well, because the rename is carried out from there
    // and not from the widget.
    EXPECT_EQ(rig.pane->rename.text, "renamed.txt");
    // Home and Delete leave "enamed.txt", and R puts the letter back. End, Left and Right then
    // move within the text, and must not move the pane's cursor or end the edit.
    QTest::keyClick(input, Qt::Key_Home);
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClick(input, Qt::Key_R);
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClick(input, Qt::Key_Left);
    QTest::keyClick(input, Qt::Key_Right);
    EXPECT_EQ(input->text(), "renamed.txt");

    // A taken name stays in the editor with the reason.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    // Everything is marked this time, so the typed name replaces the extension too.
    QTest::keyClicks(input, "b.txt");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_TRUE(input->isVisible());
    // The slash binds tighter than the plus, so the folder and name are joined into a path before
    // the message is put in front.
    EXPECT_EQ(rig.shared->take_pending_state().status_text,
              "target already exists: " + folder.dir / "b.txt");
    EXPECT_EQ(testing::read_text(folder.dir / "a.txt"), "a");

    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input, "renamed.txt");
    QTest::keyClick(input, Qt::Key_Return);
    // Checked without a sync(), so Return itself must rename the file, close the editor and
    // refresh the rows.
    EXPECT_FALSE(input->isVisible());
    EXPECT_EQ(testing::read_text(folder.dir / "renamed.txt"), "a");
    std::vector<std::string> names;
    for (const PaneEntry& row : rig.pane->listing.rows) names.push_back(row.name);
    // The renamed file has moved from second to last place, where its new name sorts, and the
    // cursor has followed it there.
    EXPECT_EQ(names, (std::vector<std::string>{"sub", "b.txt", "c.md", "renamed.txt"}));
    EXPECT_EQ(rig.pane->select.cursor, (PaneItemRef{folder.dir / "renamed.txt", false}));
}

}  // namespace
}  // namespace tovimar
