/*
 * Lays out the tab once in the constructor, then refills its lower sections from snapshots read on
 * a worker thread. A read request starts a thread that puts one snapshot in a channel and wakes
 * the UI; the wake handler takes it and either updates the drive figures in place or rebuilds the
 * rows. Pinned rows skip that path and follow the dock model through sync. The open channel
 * doubles as the "read in progress" mark, so one read runs at a time and requests made meanwhile
 * collapse into one more. Row actions hold guarded workspace pointers and do nothing once the
 * workspace is gone.
 */
#include "left_dock/ui/places_page.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "data/translation.h"
#include "data/ui_wake.h"
#include "kit/element_builders.h"
#include "kit/icon_button.h"
#include "kit/kit_colors.h"
#include "kit/periodic_check.h"
#include "kit/qt_text.h"
#include "kit/ui_wake_relay.h"
#include "left_dock/dock_places.h"
#include "left_dock/dock_settings_file.h"
#include "left_dock/ui/blank_fill.h"
#include "left_dock/ui/dock_row_list.h"
#include "left_dock/ui/dock_row_menus.h"
#include "left_dock/ui/place_row.h"
#include "platform/mount_watch.h"
#include "platform/threads.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {


// Keys are matched exactly, case included; an unknown key gets the plain folder icon.
StrokeIcon location_icon(const std::string& key) {
    if (key == "Desktop") return StrokeIcon::monitor;
    if (key == "Home") return StrokeIcon::house;
    if (key == "Downloads") return StrokeIcon::download_tray;
    if (key == "Documents") return StrokeIcon::document;
    if (key == "Pictures") return StrokeIcon::picture;
    if (key == "Music") return StrokeIcon::music;
    return StrokeIcon::folder;
}

// How a heading's button waits for the pointer: transparent but still pressable, or not drawn
// at all; either way it keeps its place.
enum class HoverReveal { fade, hide };

// Shows the heading's button while the pointer is over the heading.
class HeadingHover : public QObject {
public:
    // The heading is this object's parent, so the filter is deleted with the heading it watches.
    HeadingHover(QWidget* heading, QWidget* button, HoverReveal reveal)
        : QObject(heading), button_(button) {
        if (reveal == HoverReveal::fade) {
            fade_ = new QGraphicsOpacityEffect(button_);
            button_->setGraphicsEffect(fade_);
        } else {
            // A layout normally takes back the space of a hidden widget; keeping it stops the
            // title from changing width whenever the button comes and goes.
            QSizePolicy policy = button_->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            button_->setSizePolicy(policy);
        }
        show_button(false);
        heading->installEventFilter(this);
    }

protected:
    // Qt sends the heading no Leave when the pointer moves onto a child, so the button stays shown
    // while it is being pressed. The event is passed on and not consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter) show_button(true);
        if (event->type() == QEvent::Leave) show_button(false);
        return QObject::eventFilter(watched, event);
    }

private:
    void show_button(bool shown) {
        // A null effect means the hide mode was chosen.
        if (fade_) {
            fade_->setOpacity(shown ? 1.0 : 0.0);
        } else {
            button_->setVisible(shown);
        }
    }

    QWidget* button_;
    QGraphicsOpacityEffect* fade_ = nullptr;
};

// A heading row with an optional button at its end.
QWidget* heading(const char* title, QWidget* parent, QWidget* button = nullptr) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 8, 0);
    QLabel* label = render_section_heading(trq(title), row);
    label->setFont(upper_case(label->font()));
    layout->addWidget(label, 1);
    // The layout gives the button the row as its parent, so a button created without one is owned
    // from here on.
    if (button) layout->addWidget(button);
    row->setFixedHeight(28);
    return row;
}

// A heading named `group` whose button shows while the pointer is over it.
QWidget* hover_heading(const char* group, const char* title, QWidget* parent, QWidget* button,
                       HoverReveal reveal) {
    QWidget* row = heading(title, parent, button);
    row->setObjectName(group);
    // Made after the button sits in the row; the row owns the filter, so nobody keeps the pointer.
    new HeadingHover(row, button, reveal);
    return row;
}

QWidget* spacer(QWidget* parent) {
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(28);
    return gap;
}

}  // namespace

PlacesPage::PlacesPage(StoryWorkspace* workspace, QWidget* parent)
    : QScrollArea(parent), workspace_(workspace) {
    setObjectName("left-places-rows");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);

    // The plus button and the "New group" row share this action, which may outlive the workspace;
    // the guarded pointer then turns null and the press does nothing.
    const QPointer<StoryWorkspace> ws(workspace);
    const auto add_group = [ws] {
        if (ws)
            ws->update([](WorkspaceState& s) {
                s.left_dock.active_tab = 0;
                add_dock_group(s.left_dock, DockTab::Places);
            });
    };
    auto* add = new IconButton("places-add-group", StrokeIcon::plus, 24, 12, PaletteToken::Muted);
    QObject::connect(add, &IconButton::clicked, add, add_group);
    layout->addWidget(hover_heading("sec-h-pinned", "Pinned", column, add, HoverReveal::fade));
    pinned_ = new DockRowList(workspace, DockTab::Places, column);
    layout->addWidget(pinned_);
    pinned_hint_ = new QLabel(qs(tovimar::tr("No pinned folders yet.")), column);
    pinned_hint_->setObjectName("places-pinned-hint");
    pinned_hint_->setContentsMargins(12, 8, 12, 8);
    pinned_hint_->setProperty("kitRole", "muted");
    layout->addWidget(pinned_hint_);
    auto* new_group = new PlaceRow("places-new-group", StrokeIcon::plus,
                                   qs(tovimar::tr("New group")), add_group, column);
    new_group->set_muted(true);
    layout->addWidget(new_group);
    layout->addWidget(spacer(column));

    sections_ = new QWidget(column);
    sections_layout_ = new QVBoxLayout(sections_);
    sections_layout_->setContentsMargins(0, 0, 0, 0);
    sections_layout_->setSpacing(0);
    layout->addWidget(sections_);
    // The only widget here with a stretch factor: it takes the leftover height, so the rows above
    // stay packed at the top on a tall dock.
    layout->addWidget(new BlankFill(ws, "left-places-blank-fill", DockTab::Places, column), 1);
    setWidget(column);
    // The snapshot is still empty, so this puts up the headings and the fixed "Other" rows before
    // the first read arrives.
    rebuild_sections();

    // A hidden page skips the periodic read; showEvent catches up when it comes back.
    on_periodic_check(this, [this] {
        if (isVisible()) read_snapshot();
    });
    connect(&UiWakeRelay::instance(), &UiWakeRelay::woken, this, [this](UiWakeTopic topic) {
        if (topic == UiWakeTopic::places) take_snapshot();
    });

    // The mount table changed: read again at once (a stick or image appears within a second).
    mount_watch_ = std::make_unique<MountWatch>([this] {
        // Queued, so the read starts from the page's own event loop whichever thread the watch
        // calls from. The reading state has no lock and must be touched on that thread alone.
        QMetaObject::invokeMethod(this, &PlacesPage::read_snapshot, Qt::QueuedConnection);
    });
}

// Defined here because the header only declares MountWatch, and its unique_ptr needs the full type
// to delete it.
PlacesPage::~PlacesPage() = default;

void PlacesPage::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    read_snapshot();
}

void PlacesPage::read_snapshot() {
    if (reading_) {
        // However many requests come during a read, they set one flag and cause one further read.
        read_again_ = true;
        return;
    }
    reading_ = std::make_shared<Channel<PlacesSnapshot>>();
    // The thread holds the channel by shared pointer and never the page, so the page can be
    // destroyed while a slow read is still running.
    spawn_named_thread("dock-places", [channel = reading_] {
        channel->send(read_places_snapshot());
        channel->close();
        // The wake comes after the send and the close, so the handler finds the result already
        // waiting.
        wake_ui(UiWakeTopic::places);
    }).detach();
}

void PlacesPage::take_snapshot() {
    if (!reading_) return;
    auto got = reading_->try_recv();
    // Empty means the worker has not delivered yet, so the channel is kept for a later wake. A
    // closed channel without a value goes on and ends the read.
    if (std::holds_alternative<ChannelState>(got) &&
        std::get<ChannelState>(got) == ChannelState::Empty) {
        return;
    }
    // Must be cleared before the next read starts: with the channel still set, read_snapshot would
    // only raise the flag again and no thread would run.
    reading_.reset();
    if (std::exchange(read_again_, false)) read_snapshot();
    // The read ended without a snapshot; the rows already shown stay.
    if (std::holds_alternative<ChannelState>(got)) return;
    PlacesSnapshot snapshot = std::move(std::get<PlacesSnapshot>(got));
    if (has_snapshot_ && snapshot == snapshot_) return;
    // Free space changes all the time: the rows take new figures in place, so nothing is
    // rebuilt (and the window not repainted) while the drives stay the same.
    const bool same_rows = has_snapshot_ && same_place_rows(snapshot, snapshot_);
    snapshot_ = std::move(snapshot);
    has_snapshot_ = true;
    if (same_rows) {
        show_drive_usage();
    } else {
        rebuild_sections();
    }
}

void PlacesPage::show_drive_usage() {
    // Rows and drives are paired by index, which holds because the rows were built from a drive
    // list in the same order. The double bound keeps the loop inside both lists.
    for (size_t i = 0; i < drive_rows_.size() && i < snapshot_.drives.size(); ++i) {
        const std::optional<DiskSpace>& space = snapshot_.drives[i].space;
        if (space) {
            const double fill = drive_fill(*space);
            drive_rows_[i]->set_usage(qs(drive_size_text(*space)), fill, drive_fill_alarming(fill));
        } else {
            // Without known space the row gets an empty text and a zero fill, which replaces
            // figures left from an earlier snapshot.
            drive_rows_[i]->set_usage({}, 0, false);
        }
    }
}

void PlacesPage::sync(const LeftDockModel& dock) {
    pinned_->sync(dock);
    pinned_hint_->setVisible(dock.places_tree.empty());
    // Highlights are redone only when the folder changes, so frequent syncs stay cheap.
    if (dock.active_folder != active_folder_) {
        active_folder_ = dock.active_folder;
        highlight_locations();
    }
}

// Sets each row on or off, so the old mark is cleared in the same pass. Two rows that name the
// same folder are both marked.
void PlacesPage::highlight_locations() {
    for (auto& [row, path] : folder_rows_)
        row->set_highlighted(paths_equal_loose(path, active_folder_));
}

void PlacesPage::rebuild_sections() {
    // These lists hold plain pointers to the rows deleted below, so they are emptied first.
    folder_rows_.clear();
    drive_rows_.clear();
    while (QLayoutItem* item = sections_layout_->takeAt(0)) {
        // Taking an item from the layout frees neither the item nor its widget, so both are
        // deleted here.
        delete item->widget();
        delete item;
    }
    const QPointer<StoryWorkspace> ws(workspace_);
    // Makes the press action for one place. The path is stored in the action itself, because the
    // snapshot it came from is replaced later.
    const auto open = [ws](std::string place) {
        return [ws, place = std::move(place)] {
            if (ws) ws->update([&](WorkspaceState& s) { open_dock_place(dock_panes(s), place); });
        };
    };
    QWidget* parent = sections_;
    sections_layout_->addWidget(heading("Locations", parent));
    for (const PlaceLocation& location : snapshot_.locations) {
        auto* row = new PlaceRow(qs("loc-" + location.key), location_icon(location.key),
                                 qs(tovimar::tr(location.key)), open(location.path), parent);
        folder_rows_.emplace_back(row, location.path);
        sections_layout_->addWidget(row);
    }
    for (size_t i = 0; i < snapshot_.gtk_bookmarks.size(); ++i) {
        const GtkBookmark& bookmark = snapshot_.gtk_bookmarks[i];
        // The id uses the index, so two bookmarks with the same label still get different ids.
        auto* row = new PlaceRow(qs("loc-bm-" + std::to_string(i)), StrokeIcon::folder,
                                 qs(bookmark.label), open(bookmark.path), parent);
        folder_rows_.emplace_back(row, bookmark.path);
        sections_layout_->addWidget(row);
    }
    sections_layout_->addWidget(spacer(parent));

    // The mascot's "drives" perch: a strip 12 px wide, 24 px from the heading's right edge.
    QWidget* anchor = anchor_probe("drives");
    anchor->setFixedSize(12, 28);
    QWidget* drives_heading = heading("Drives", parent, anchor);
    drives_heading->layout()->setContentsMargins(12, 0, 24, 0);
    sections_layout_->addWidget(drives_heading);
    for (const PlaceDrive& drive : snapshot_.drives) {
        // A trailing slash is added except for the root itself: "/mnt/usb" opens as "/mnt/usb/",
        // while "/" stays "/" and does not become "//".
        auto* row = new PlaceRow(qs("drv-" + drive.root), StrokeIcon::hard_drive, qs(drive.display),
                                 open(drive.root == "/" ? drive.root : drive.root + "/"), parent);
        // Keep this in step with the drive list, one row per drive, since show_drive_usage finds
        // rows by index.
        drive_rows_.push_back(row);
        sections_layout_->addWidget(row);
    }
    show_drive_usage();
    sections_layout_->addWidget(spacer(parent));

    auto* remote_add =
        new IconButton("places-remote-add", StrokeIcon::plus, 24, 12, PaletteToken::Muted);
    QObject::connect(remote_add, &IconButton::clicked, remote_add, open("remote:"));
    sections_layout_->addWidget(hover_heading("sec-h-remote", "Remote", parent, remote_add, HoverReveal::hide));
    for (const PlaceBookmark& bookmark : snapshot_.remote) {
        // Remote rows ask the pane selection for the saved URL directly, instead of going through
        // open_dock_place like the other rows.
        auto* row = new PlaceRow(
            qs("remote-" + bookmark.host), StrokeIcon::server, qs(bookmark.text),
            [ws, url = bookmark.url] {
                if (ws)
                    ws->update([&](WorkspaceState& s) { s.pane_selection->request_location(url); });
            },
            parent);
        row->set_tag("sftp");
        sections_layout_->addWidget(row);
    }
    sections_layout_->addWidget(spacer(parent));

    sections_layout_->addWidget(heading("Other", parent));
    sections_layout_->addWidget(new PlaceRow(
        "places-trash", StrokeIcon::trash, qs(tovimar::tr("Recycle Bin")), open("trash:"), parent));
    sections_layout_->addWidget(new PlaceRow("places-saved-search", StrokeIcon::magnifier,
                                             qs(tovimar::tr("Saved searches")),
                                             open("savedsearch:"), parent));
    // The new rows start unmarked, and sync would not mark them until the folder changes.
    highlight_locations();
}

}  // namespace tovimar
