/*
 * Sends drag events with a list of file addresses to a shown pane view and records what the pane
 * makes of them. The pane's start_drop hook is replaced by one that stores the request, so the
 * test sees the items, target folder and move flag. A table covers the drop point, modifier keys,
 * kinds of address and the actions the source allows; all cases run on one view in turn.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <filesystem>

#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "pane/ui/pane_view.h"
#include "platform/paths.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// Another program's drag arriving over a point of the view: whether it was taken, the action it
// was answered with, and the drop the pane started.
struct Outcome {
    // The defaults describe a refused drag, and are returned unchanged when the enter event is not
    // accepted.
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    std::optional<PaneDrop> started;
};

Outcome drop_on(PaneView& view, QPoint at, const QByteArray& uris, Qt::DropActions allowed,
                Qt::KeyboardModifiers mods) {
    Outcome outcome;
    // Writes into this call's outcome and is installed anew for each drop, so no case can see the
    // result of an earlier one.
    view.pane()->hooks.start_drop = [&](MidColumnPanel&, PaneDrop drop) {
        outcome.started = std::move(drop);
    };
    QMimeData data;
    data.setData("text/uri-list", uris);
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, mods);
    // sendEvent delivers directly and returns after handling, so the result can be read on the
    // next line.
    QCoreApplication::sendEvent(&view, &enter);
    // Qt sends no drop to a widget that refused the drag. Events sent by hand skip that rule, so
    // it is kept here.
    if (!enter.isAccepted()) return outcome;
    QDropEvent drop(QPointF(at), allowed, &data, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(&view, &drop);
    outcome.accepted = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

TEST(PaneViewDrops, LocalFilesFromAnotherProgramDropLikeAPaneDrop) {
    testing::TempDataDir data;
    testing::TempDir dir;
    std::filesystem::create_directory(dir / "photos");
    const std::string folder = PathRules::folder_location(dir.path());
    auto model = std::make_shared<PaneSelection>();
    std::weak_ptr<MidColumnPanel> weak;
    PaneJobs jobs;
    // The pane owns its jobs, so holding the pane strongly here would keep it alive forever. The
    // weak pointer is set only after construction, and requests before that are ignored.
    jobs.list_local = [&weak](LocalListingRequest request) {
        if (auto p = weak.lock()) apply_local_listing(*p, run_local_listing(request));
    };
    auto pane = std::make_shared<MidColumnPanel>(
        new_mid_column_panel("mid-right", model, std::move(jobs), {"/"}));
    weak = pane;
    // The first case expects a move with no key held.
    model->set_pane_drops_copy(false);
    navigate_pane(*pane, folder);
    PaneView view(pane, model, nullptr);
    view.resize(700, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.sync();
    // "photos" is the only entry, so row 0 is that folder.
    const QPoint row = view.rect_of("mid-right-row-0").center();
    ASSERT_FALSE(row.isNull());
    // Below the single row, where a drop means the pane's own folder.
    const QPoint empty(350, 450);

    // The addresses are percent-encoded and end in CR LF: %20 becomes a space and %25 a percent
    // sign, so the first path is "/a b/c%".
    const QByteArray two = "file:///a%20b/c%25\r\nfile:///x\r\n";
    const std::vector<PaneItemRef> items{{"/a b/c%", false}, {"/x", false}};
    struct Case {
        const char* name;
        QPoint at;
        QByteArray uris;
        Qt::DropActions allowed;
        Qt::KeyboardModifiers mods;
        std::optional<PaneDrop> started;
    };
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    const Case cases[] = {
        {"the pane's folder, moved", empty, two, both, {}, PaneDrop{items, folder, true}},
        {"Ctrl copies", empty, two, both, Qt::ControlModifier, PaneDrop{items, folder, false}},
        // These items lie nowhere, so not on the folder's filesystem: copied unless Shift.
        {"onto the folder row", row, two, both, {}, PaneDrop{items, dir / "photos", false}},
        {"onto the folder row, Shift", row, two, both, Qt::ShiftModifier,
         PaneDrop{items, dir / "photos", true}},
        {"a web address", empty, "http://example.com/a\r\n", both, {}, std::nullopt},
        {"a file of another host", empty, "file://elsewhere/a\r\n", both, {}, std::nullopt},
        {"a source that only moves", empty, two, Qt::MoveAction, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Outcome outcome = drop_on(view, c.at, c.uris, c.allowed, c.mods);
        EXPECT_EQ(outcome.started, c.started) << c.name;
        // A refused drag must be left unaccepted as well as starting nothing, so the source does
        // not take it as delivered.
        EXPECT_EQ(outcome.accepted, c.started.has_value()) << c.name;
        // Told Copy even when moving, so the source never deletes.
        if (c.started) {
            EXPECT_EQ(outcome.action, Qt::CopyAction) << c.name;
        }
    }
}

}  // namespace
}  // namespace tovimar
