// Files dragged onto a pane from another program.

#include <QDropEvent>
#include <QMimeData>

#include "pane/pane_drop.h"
#include "pane/ui/drop_keys.h"
#include "pane/ui/pane_view.h"
#include "platform/file_uri.h"

namespace tovimar {

namespace {

// The local paths of a drag this pane takes: local files only, and a source that allows a copy,
// since the drop is always answered as a copy.
std::optional<std::vector<std::string>> taken_paths(const QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    if (!data || !(event.possibleActions() & Qt::CopyAction) || !data->hasFormat("text/uri-list")) {
        return std::nullopt;
    }
    return local_uri_list_paths(data->data("text/uri-list").toStdString());
}

void answer(QDropEvent* event, bool taken) {
    if (!taken) return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace

const PaneEntry* PaneView::entry_at(QPoint point) const {
    const std::optional<ListHit> hit = list_->hit_at(list_->mapFrom(this, point));
    if (!hit) return nullptr;
    if (pane_->view.view_mode == PaneViewMode::file_tree) {
        return hit->index < pane_->tree.rows.size() ? &pane_->tree.rows[hit->index].entry : nullptr;
    }
    return hit->index < pane_->listing.rows.size() ? &pane_->listing.rows[hit->index] : nullptr;
}

std::string PaneView::folder_row_at(QPoint point) const {
    const PaneEntry* entry = entry_at(point);
    return entry && entry->is_dir && entry->name != ".." ? entry->path() : std::string();
}

void PaneView::show_outside_drop_folder(std::string folder) {
    if (folder == outside_drop_folder_) return;
    outside_drop_folder_ = std::move(folder);
    sync();
}

void PaneView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void PaneView::dragMoveEvent(QDragMoveEvent* event) {
    const bool taken = taken_paths(*event).has_value();
    answer(event, taken);
    show_outside_drop_folder(taken ? folder_row_at(event->position().toPoint()) : std::string());
}

void PaneView::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
    show_outside_drop_folder({});
}

void PaneView::dropEvent(QDropEvent* event) {
    show_outside_drop_folder({});
    std::optional<std::vector<std::string>> paths = taken_paths(*event);
    // Told as a copy even when the items move: a source that deletes after a move must never
    // remove what Tovimar is still copying, and Tovimar removes moved items itself.
    answer(event, paths.has_value());
    if (!paths) return;
    const DropKeys keys = drop_keys_of(event->modifiers());
    std::string folder = folder_row_at(event->position().toPoint());
    act([&](MidColumnPanel& pane) {
        drop_from_outside(pane, std::move(*paths), std::move(folder), keys);
    });
}

}  // namespace tovimar
