/*
 * Creates popup menus and fills them with drives, sibling folders, sort orders or view modes. Each
 * fill function empties the menu first, so one menu object can be filled again. Sort and view
 * entries are added at once, while drives and siblings are read through `read_then_answer` and
 * added in its callback, which first checks that the menu still exists. Choices that act on a pane
 * go through the `PaneAct` passed in, which supplies the pane, so the handlers hold no pane
 * pointer; the sort menu reports the chosen mode to its own callback instead.
 */
#include "pane/ui/path_bar_menus.h"

#include <QActionGroup>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidgetAction>

#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/menu_icon.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "kit/worker_answer.h"
#include "pane/pane_menus.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "pane/sibling_folders.h"
#include "platform/mounts.h"

namespace tovimar {

namespace {

struct DriveRowData {
    VolumeEntry volume;
    DriveFill fill;
};

// A drive entry: its icon and text, and under the text the 48 × 4 px bar of its used space.
class DriveRow : public QWidget {
public:
    DriveRow(const DriveRowData& data, std::function<void()> chosen, QWidget* parent)
        : QWidget(parent), data_(data), chosen_(std::move(chosen)) {
        setObjectName(qs("path-drive-row-" + data.volume.root));
        // Painting depends on `underMouse()`, so the enter and leave handlers each request a
        // repaint; without them the hover fill would go stale.
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        setFixedHeight(40);
        setMinimumWidth(200);
    }
    DriveFill fill() const { return data_.fill; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) painter.fillRect(rect(), palette_qcolor(PaletteToken::Hover));
        painter.drawPixmap(10, 12,
                           stroke_icon(StrokeIcon::hard_drive, 16,
                                       palette_qcolor(PaletteToken::Muted), devicePixelRatioF()));
        painter.setPen(palette_qcolor(PaletteToken::Text));
        // The text starts at x 34 and stops 8 px short of the right edge: a row 200 px wide leaves
        // 158 px for it.
        div_truncate(painter, QRect(34, 4, width() - 42, 20), Qt::AlignVCenter | Qt::AlignLeft,
                     qs(data_.volume.display));
        const QRectF track(34, 28, 48, 4);
        QPainterPath track_path;
        track_path.addRoundedRect(track, 2, 2);
        painter.fillPath(track_path, palette_qcolor(PaletteToken::Border));
        // `used` is a fraction of the 48 px track, so 0.5 paints 24 px. At 0 only the track shows.
        // Nothing clamps it here, so a value above 1 would paint past the track.
        if (data_.fill.used > 0) {
            QColor colour = palette_qcolor(data_.fill.warn ? PaletteToken::Danger
                                                           : PaletteToken::Accent);
            // Only the normal colour is softened; the warning colour stays fully opaque.
            if (!data_.fill.warn) colour.setAlphaF(0.7f);
            QPainterPath used;
            used.addRoundedRect(QRectF(track.left(), track.top(), 48 * data_.fill.used, 4), 2, 2);
            painter.fillPath(used, colour);
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still be inside the row, so dragging off before letting go cancels the
        // choice.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            chosen_();
        }
    }

private:
    DriveRowData data_;
    std::function<void()> chosen_;
};

// The action is disabled so that the heading cannot be chosen, and it takes ownership of the label
// through `setDefaultWidget`.
void add_heading(QMenu* menu, const std::string& text) {
    auto* action = new QWidgetAction(menu);
    QLabel* label = render_section_heading(qs(text), menu);
    label->setContentsMargins(10, 0, 10, 0);
    action->setDefaultWidget(label);
    action->setEnabled(false);
    menu->addAction(action);
}

std::vector<DriveRowData> read_drives() {
    std::vector<DriveRowData> rows;
    for (VolumeEntry& volume : list_volumes()) {
        // The fill is computed before the volume is moved into the row, because it needs
        // `volume.root`.
        const DriveFill fill = drive_fill(disk_free_space(volume.root));
        rows.push_back({std::move(volume), fill});
    }
    return rows;
}

}  // namespace

// The menu belongs to `parent` and comes back empty; one of the fill functions gives it its
// entries.
QMenu* new_path_bar_menu(const QString& name, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    menu->setMinimumWidth(200);
    menu->setMaximumWidth(320);
    return menu;
}

// The heading, separator and server entry are there at once; the drives are slotted in above the
// separator when their answer arrives.
void fill_drives_menu(QMenu* menu, PaneAct act) {
    menu->clear();
    add_heading(menu, tr("Drives"));
    QAction* separator = menu->addSeparator();
    QAction* remote = menu->addAction(
        QIcon(stroke_icon(StrokeIcon::server, 16, palette_qcolor(PaletteToken::Muted))),
        qs(tr("Connect to server...")));
    remote->setObjectName("path-drive-remote");
    QObject::connect(remote, &QAction::triggered, menu, [act] {
        act([](MidColumnPanel& pane) {
            // The form is requested only when the pane has a selection model, but the change is
            // announced either way.
            if (pane.pane_selection) pane.pane_selection->request_remote_form();
            pane.changed();
        });
    });
    const QPointer<QMenu> guard(menu);
    read_then_answer<std::vector<DriveRowData>>(
        menu, "path-drives", read_drives,
        [guard, separator = QPointer<QAction>(separator), act](std::vector<DriveRowData> rows) {
            // `clear()` deletes the menu's own separator, so a null separator means the menu was
            // refilled since this read began. Dropping the old answer then keeps drives from being
            // listed twice.
            if (!guard || !separator) return;
            for (const DriveRowData& row : rows) {
                auto* action = new QWidgetAction(guard);
                // Copied because `row` refers into `rows`, which is gone by the time the user
                // clicks.
                const std::string root = row.volume.root;
                QMenu* menu = guard;
                action->setDefaultWidget(new DriveRow(row,
                                                      [menu, root, act] {
                                                          // The row widget handles the click itself and its
                                                          // action is never triggered, so the menu has to be
                                                          // closed by hand. The plain `menu` pointer holds
                                                          // because the row is owned within that menu and
                                                          // cannot outlive it.
                                                          menu->close();
                                                          act([root](MidColumnPanel& pane) {
                                                              announce_active_pane(pane);
                                                              go_to_drive(pane, root);
                                                          });
                                                      },
                                                      guard));
                // Inserting each drive before the same separator keeps the order of `rows`.
                guard->insertAction(separator, action);
            }
            // The entries may arrive while the menu is already open, so its size is worked out
            // again.
            guard->adjustSize();
        });
}

// `target` selects whose siblings are read, while `current` is the plain folder name to tick,
// compared exactly with each sibling's name.
void fill_sibling_menu(QMenu* menu, const std::string& target, const std::string& heading,
                       const std::string& current, PaneAct act) {
    menu->clear();
    add_heading(menu, heading);
    const QPointer<QMenu> guard(menu);
    read_then_answer<std::vector<SiblingFolder>>(
        menu, "path-siblings", [target] { return sibling_folders(target); },
        [guard, current, act](std::vector<SiblingFolder> siblings) {
            if (!guard) return;
            if (siblings.empty()) {
                // A disabled line stands in for an empty result, so the menu does not show a bare
                // heading.
                guard->addAction(qs(tr("(no sibling folders)")))->setEnabled(false);
            }
            const QIcon icon(menu_icon("open-file-location", palette_qcolor(PaletteToken::Folder),
                                       guard->devicePixelRatioF()));
            for (const SiblingFolder& sibling : siblings) {
                QAction* entry = guard->addAction(icon, qs(sibling.name));
                entry->setObjectName(qs("path-sibling-" + sibling.name));
                // Only the current folder is checkable, so the others carry no check state at all.
                entry->setCheckable(sibling.name == current);
                entry->setChecked(sibling.name == current);
                const std::string location = sibling.location;
                QObject::connect(entry, &QAction::triggered, guard, [act, location] {
                    act([location](MidColumnPanel& pane) {
                        navigate_from_pane_menu(pane, location);
                    });
                });
            }
            guard->adjustSize();
        });
}

void fill_sort_menu(QMenu* menu, SortMode current, std::function<void(SortMode)> choose) {
    menu->clear();
    // The group is exclusive by default, so one mode at most is ticked. Picking the ticked entry
    // again still emits `triggered`, so `choose` can receive the mode already in use.
    auto* group = new QActionGroup(menu);
    for (const SortMenuEntry& entry : sort_menu_entries()) {
        QAction* action = menu->addAction(qs(tr(entry.label)));
        action->setCheckable(true);
        action->setChecked(entry.mode == current);
        group->addAction(action);
        const SortMode mode = entry.mode;
        QObject::connect(action, &QAction::triggered, menu, [choose, mode] { choose(mode); });
    }
}

// `local_folder` decides which modes are offered; if `current` is not among them, no entry is
// ticked.
void fill_view_menu(QMenu* menu, PaneViewMode current, bool local_folder, PaneAct act) {
    menu->clear();
    add_heading(menu, tr("View"));
    auto* group = new QActionGroup(menu);
    for (const ViewMenuEntry& entry : view_menu_entries(local_folder)) {
        QAction* action = menu->addAction(qs(tr(entry.label)));
        // The object name carries the enum's number, so reordering `PaneViewMode` changes these
        // names.
        action->setObjectName(qs("path-view-" + std::to_string(int(entry.mode))));
        action->setCheckable(true);
        action->setChecked(entry.mode == current);
        group->addAction(action);
        const PaneViewMode mode = entry.mode;
        QObject::connect(action, &QAction::triggered, menu, [act, mode] {
            act([mode](MidColumnPanel& pane) { set_pane_view_mode(pane, mode); });
        });
    }
    menu->addSeparator();
    // The handler copies `act` and `run`, since it runs long after this function and its
    // by-reference captures are gone.
    const auto add = [&](const char* label, void (*run)(MidColumnPanel&)) {
        QObject::connect(menu->addAction(qs(tr(label))), &QAction::triggered, menu,
                         [act, run] { act(run); });
    };
    add("Refresh", refresh_pane);
    add("Select all", select_all_entries);
    add("Invert selection", invert_selection);
}

}  // namespace tovimar
