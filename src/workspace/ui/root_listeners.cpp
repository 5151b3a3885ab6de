/*
 * Watches mouse and key events from an application-wide filter and turns them into workspace
 * changes without consuming them. The filter narrows mouse events to the workspace's window, drops
 * repeats and converts positions to window coordinates, then passes them on as a press, move or
 * release. Moves feed the pane drag and the overlay move held in the state; a pane drag that
 * leaves the window becomes a system drag through the replaceable drag runner. Keys go a separate
 * way, since they matter only while a pane drag is on.
 */
#include "workspace/ui/root_listeners.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "data/app_log.h"
#include "pane/drag_out.h"
#include "pane/ui/drop_keys.h"
#include "view/ui/drag_ghost_views.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

const char* button_word(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return "left";
        case Qt::RightButton:
            return "right";
        case Qt::MiddleButton:
            return "middle";
        default:
            return "other";
    }
}

const char* flag(bool on) { return on ? "true" : "false"; }

// True when a click on `widget` gives it (or a parent up to the window) the keyboard focus.
bool takes_click_focus(const QWidget* widget) {
    // The window itself is still tested, but the walk stops there, so a dialog does not count its
    // owner's focus policy.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // The mask also accepts StrongFocus and WheelFocus, which contain the ClickFocus bit; a
        // plain comparison would miss them.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) return true;
    }
    return false;
}

}  // namespace

std::string click_log_text(const QMouseEvent& event, QPointF window_pos) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Qt sends the second press of a double click as its own event type, so one double click logs
    // a line with clicks=1 and then one with clicks=2.
    const int clicks = event.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    return std::string("button=") + button_word(event.button()) +
           " x=" + std::to_string(std::lround(window_pos.x())) +
           " y=" + std::to_string(std::lround(window_pos.y())) +
           " clicks=" + std::to_string(clicks) +
           " ctrl=" + flag(mods.testFlag(Qt::ControlModifier)) +
           " shift=" + flag(mods.testFlag(Qt::ShiftModifier)) +
           " alt=" + flag(mods.testFlag(Qt::AltModifier));
}

int drop_effect_number(Qt::DropAction action) {
    switch (action) {
        case Qt::MoveAction:
            return 2;
        case Qt::CopyAction:
            return 1;
        default:
            return 0;
    }
}

RootListeners::RootListeners(StoryWorkspace* workspace)
    : QObject(workspace), workspace_(workspace) {
    qApp->installEventFilter(this);
    drag_runner_ = [this](QMimeData* data, const QPixmap& ghost) {
        // The drag object owns the data after setMimeData. exec() runs its own event loop and
        // returns when the drag ends, so other events are handled meanwhile.
        auto* drag = new QDrag(workspace_->view());
        drag->setMimeData(data);
        if (!ghost.isNull()) {
            drag->setPixmap(ghost);
            // Puts the picture's top left corner at the pointer.
            drag->setHotSpot(QPoint(0, 0));
        }
        return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    };
}

void RootListeners::set_drag_runner(DragRunner runner) { drag_runner_ = std::move(runner); }

void RootListeners::set_tab_rename_commit(std::function<void(WorkspaceState&)> commit) {
    tab_rename_commit_ = std::move(commit);
}

bool RootListeners::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Handled before the window test, so a Ctrl or Shift change counts whichever object receives
    // the key.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        drag_keys_changed(*static_cast<QKeyEvent*>(event));
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    if (!workspace_ || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    QWidget* root = workspace_->view();
    if (!root || target->window() != root->window()) return false;
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    // An event ignored by a widget travels on to its parents: act on its first stop only.
    if (mouse.timestamp() == last_timestamp_ && static_cast<int>(type) == last_type_) return false;
    // The type is remembered along with the time, so a press and a release stamped with the same
    // millisecond are still handled as two events.
    last_timestamp_ = mouse.timestamp();
    last_type_ = static_cast<int>(type);
    // mapTo needs an ancestor of the target; the window comparison above guarantees that.
    const QPointF pos = target->mapTo(root->window(), mouse.position());
    if (type == QEvent::MouseMove) {
        moved(mouse, pos);
    } else if (type == QEvent::MouseButtonRelease) {
        released(mouse);
    } else {
        pressed(target, mouse, pos);
    }
    return false;
}

void RootListeners::pressed(QWidget* target, const QMouseEvent& event, QPointF pos) {
    log_line("click", click_log_text(event, pos));
    if (!takes_click_focus(target)) workspace_->view()->setFocus(Qt::MouseFocusReason);
    if (event.button() != Qt::LeftButton || !tab_rename_commit_ ||
        !workspace_->state().tab_rename_target) {
        return;
    }
    // The press that places the cursor in the rename input must not commit the name being edited.
    if (target == workspace_->inputs().tab_rename_input) return;
    workspace_->update(tab_rename_commit_);
}

// Feeds one pointer position to the ghosts, the pane drag and the overlay move. The state
// reference stays live through the calls, so the overlay test below sees what the drag handling
// has changed.
void RootListeners::moved(const QMouseEvent& event, QPointF pos) {
    move_drag_ghosts(*workspace_, pos);
    const WorkspaceState& state = workspace_->state();
    const float x = static_cast<float>(pos.x());
    const float y = static_cast<float>(pos.y());
    if (state.pane_selection && state.pane_selection->drag_source_pane) {
        const DropKeys keys = drop_keys_of(event.modifiers());
        // Moves arrive in quick succession, so they ask for no refresh here; the selection can
        // request one through its on_redraw.
        workspace_->update_local(
            [&](WorkspaceState& s) { s.pane_selection->drag_pointer_move(x, y, keys); });
        drag_out(event, pos);
    }
    if (state.overlay_moves.active) {
        // Taken from the buttons held during this move, so move_overlay learns that the button is
        // up even if no release came through this filter.
        const bool held = event.buttons().testFlag(Qt::LeftButton);
        bool changed = false;
        workspace_->update_local(
            [&](WorkspaceState& s) { changed = move_overlay(s.overlay_moves, x, y, held); });
        if (changed) workspace_->update([](WorkspaceState&) {});
    }
}

// Hands a pane drag over to the system once promote_drag_out yields items. The caller must have
// checked that pane_selection is set, as it is dereferenced here.
void RootListeners::drag_out(const QMouseEvent& event, QPointF pos) {
    const QWidget* window = workspace_->view()->window();
    const DragOutMove move{event.buttons().testFlag(Qt::LeftButton), float(pos.x()),
                           float(pos.y()), float(window->width()), float(window->height())};
    // Moves can still arrive from the event loop inside the drag runner; without this guard they
    // could start a second drag within the first.
    if (dragging_out_) return;
    std::vector<PaneItemRef> items;
    // Taking the items clears the drag, which asks for its own refresh.
    workspace_->update_local(
        [&](WorkspaceState& s) { items = promote_drag_out(*s.pane_selection, move); });
    // Nothing was promoted by this move, so the drag stays between the panes.
    if (items.empty()) return;
    // The ghost keeps its last picture until that refresh.
    const QPixmap ghost = rendered_file_drag_ghost(*workspace_);
    const Result<std::map<std::string, std::string>> formats = drag_out_formats(items);
    // The items are already taken from the pane drag at this point, so a failure ends the drag
    // with its log entry.
    if (!formats) return log_drag_out_result(formats.error());
    // Ownership passes to the drag runner below.
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : *formats) {
        data->setData(QString::fromStdString(mime), QByteArray::fromStdString(bytes));
    }
    dragging_out_ = true;
    const Qt::DropAction action = drag_runner_(data, ghost);
    dragging_out_ = false;
    log_drag_out_result(drop_effect_number(action));
}

void RootListeners::drag_keys_changed(const QKeyEvent& event) {
    if (!workspace_ || !workspace_->state().pane_selection ||
        !workspace_->state().pane_selection->drag_source_pane) {
        return;
    }
    // The event's modifiers may still hold the state from before this key.
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool down = event.type() == QEvent::KeyPress;
    // With Ctrl held, letting go of Shift clears the Shift bit and leaves Ctrl as the event
    // reports it, so the drop keys become Ctrl alone.
    if (event.key() == Qt::Key_Control) modifiers.setFlag(Qt::ControlModifier, down);
    if (event.key() == Qt::Key_Shift) modifiers.setFlag(Qt::ShiftModifier, down);
    const DropKeys keys = drop_keys_of(modifiers);
    workspace_->update_local([&](WorkspaceState& s) { s.pane_selection->set_drag_keys(keys); });
}

void RootListeners::released(const QMouseEvent& event) {
    // button() is the one that changed: releasing the right button while the left is still held
    // does not end the move.
    if (event.button() != Qt::LeftButton || !workspace_->state().overlay_moves.active) return;
    workspace_->update([](WorkspaceState& s) { end_overlay_move(s.overlay_moves); });
}

}  // namespace tovimar
