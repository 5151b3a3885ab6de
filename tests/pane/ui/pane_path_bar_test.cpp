/*
 * Drives the path bar of a real, shown pane view by widget name, with mouse events going in and
 * widget or pane state coming out. Listings run inside the request itself, so a navigation has its
 * rows when it returns. Changes made directly on the pane reach the widgets through sync, which
 * the tests call before looking at them. Each test builds its own rig and so its own folders.
 */
#include "pane/ui/pane_path_bar.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "kit/icon_button.h"
#include "kit/kit_line_edit.h"
#include "pane/pane_menus.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/path_edit.h"
#include "pane/ui/pane_view.h"
#include "support/scoped_env.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// A shown pane view on root/alpha/beta, listings read inline.
struct PathBarRig {
    // Members are destroyed from last to first: the view goes before the pane it shows, and the
    // temporary folders outlive both.
    testing::TempDataDir data;
    testing::TempDir dir;
    testing::ScopedEnv env;
    std::shared_ptr<MidColumnPanel> pane;
    std::unique_ptr<PaneView> view;

    PathBarRig() {
        env.set("HOME", data.exe_dir());
        std::filesystem::create_directories(dir / "alpha/beta");
        std::filesystem::create_directories(dir / "alpha/zeta");
        PaneJobs jobs;
        // Captures this and reads pane only when a listing is requested. The rig must therefore
        // stay where it was built, and navigation has to wait until pane is assigned.
        jobs.list_local = [this](LocalListingRequest request) {
            apply_local_listing(*pane, run_local_listing(request));
        };
        pane = std::make_shared<MidColumnPanel>(new_mid_column_panel(
            "p", std::make_shared<PaneSelection>(), std::move(jobs), {"/"}));
        navigate_pane(*pane, dir / "alpha/beta");
        view = std::make_unique<PaneView>(pane, pane->pane_selection, nullptr);
        view->resize(1400, 400);
        view->show();
        // An EXPECT, because the ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->sync();
    }
    // Gives null when no child has that name and type, which last_piece uses as its stop
    // condition.
    template <typename T = QWidget>
    T* find(const QString& name) const {
        return view->findChild<T*>(name);
    }
    // The piece index of the last folder ("beta").
    int last_piece() const {
        int i = 0;
        while (find(QStringLiteral("path-seg-p-%1").arg(i + 1))) ++i;
        return i;
    }
};

TEST(PanePathBarView, BrowsingShowsEveryPieceWithItsTooltip) {
    PathBarRig rig;
    for (const char* name : {"path-bar-p", "path-drive-label-p", "path-seg-p-0",
                             "path-chevron-p-0", "path-blank-p"}) {
        EXPECT_TRUE(rig.find(name)) << name;
    }
    const std::vector<std::pair<QString, QString>> tips{{"path-drive-pick-p", "Pick a drive"},
                                                        {"path-chevron-p-0", "Sibling folders"},
                                                        {"path-filter-p", "Filter"},
                                                        {"path-sort-p", "Sort"},
                                                        {"path-more-p", "More"}};
    for (const auto& [name, tip] : tips) {
        ASSERT_TRUE(rig.find(name)) << name.toStdString();
        EXPECT_EQ(rig.find(name)->toolTip(), tip);
    }
    const int last = rig.last_piece();
    auto* beta = rig.find<QToolButton>(QStringLiteral("path-seg-p-%1").arg(last));
    ASSERT_TRUE(beta);
    EXPECT_EQ(beta->text(), "beta");
    // Accepts either form of emphasis for the current folder's piece.
    EXPECT_TRUE(beta->font().bold() || beta->font().weight() >= QFont::DemiBold);

    // A piece opens its folder.
    QTest::mouseClick(rig.find<QToolButton>(QStringLiteral("path-seg-p-%1").arg(last - 1)),
                      Qt::LeftButton);
    EXPECT_EQ(rig.pane->location.current_location, rig.dir / "alpha/");
}

TEST(PanePathBarView, TheOpenDropdownsChevronIsTurned) {
    PathBarRig rig;
    // Menu state lives on the pane, keyed by the chevron's widget name, so only the named chevron
    // may turn.
    set_open_path_menu(*rig.pane, true, "path-chevron-p-1");
    rig.view->sync();
    EXPECT_TRUE(rig.find<IconButton>("path-chevron-p-1")->quarter_turn());
    EXPECT_FALSE(rig.find<IconButton>("path-chevron-p-0")->quarter_turn());
    set_open_path_menu(*rig.pane, false, "path-chevron-p-1");
    rig.view->sync();
    EXPECT_FALSE(rig.find<IconButton>("path-chevron-p-1")->quarter_turn());
}

TEST(PanePathBarView, TheBlankStartsAnEditWithTheLocationMarkedAndRowsOpen) {
    PathBarRig rig;
    QWidget* blank = rig.find("path-blank-p");
    // A press alone starts the edit, with no release needed. The checks that follow run without a
    // sync, so the field must be shown and filled by then.
    QTest::mousePress(blank, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rig.pane->input.path_edit);
    auto* input = rig.find<KitLineEdit>("path-edit-p");
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->height(), 26);
    EXPECT_EQ(input->text().toStdString(), rig.dir / "alpha/beta/");
    // With the whole location selected, the first typed character replaces it.
    EXPECT_EQ(input->selectedText(), input->text());
    EXPECT_FALSE(blank->isVisible());

    // Plays the answer of a completion job: it names the pane and carries the generation the pane
    // currently holds. One folder and one file are offered, giving rows 0 and 1.
    apply_path_completions(
        *rig.pane, {"p", rig.pane->input.completion_generation,
                    {{rig.dir / "alpha/zeta", true}, {rig.dir / "alpha/z.txt", false}}});
    rig.view->sync();
    QWidget* list = rig.find("path-cmp-p");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_LE(list->height(), 220);
    QWidget* row = rig.find("path-cmp-p-0");
    ASSERT_TRUE(row);
    EXPECT_TRUE(rig.find("path-cmp-p-1"));
    // Choosing a folder row ends the edit and opens the folder at once; the location gains the
    // trailing slash that the completion lacked.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(rig.pane->input.path_edit);
    EXPECT_EQ(rig.pane->location.current_location, rig.dir / "alpha/zeta/");
    rig.view->sync();
    // The pointers taken before the press are used again here, so the view has to hide these
    // widgets and not delete them.
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(input->isVisible());
}

}  // namespace
}  // namespace tovimar
