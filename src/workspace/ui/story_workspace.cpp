/*
 * Holds the workspace's state and main widgets and turns state changes into screen changes. update
 * applies a change at once and queues a refresh, while update_local applies it without one. The
 * queued refresh carries out requests left in the state, adjusts docks and title, starts the
 * session saves, syncs the widgets and then emits refreshed, which the pollers listen to. The
 * builder at the end assembles the state first, then creates the workspace, binds the pane link to
 * it, restores the session and installs the remaining parts.
 */
#include "workspace/ui/story_workspace.h"

#include <QEvent>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include "app/program_restart.h"
#include "app/startup_reveal.h"
#include "commands/preview_commands.h"
#include "commands/recycle_bin_commands.h"
#include "data/session.h"
#include "data/translation.h"
#include "kit/dock_area.h"
#include "kit/kit_theme.h"
#include "kit/overlay_host.h"
#include "kit/styled_icons.h"
#include "ops/icon_style.h"
#include "pane/pane_navigation.h"
#include "platform/clipboard.h"
#include "workspace/busy_tab_close.h"
#include "workspace/center_panes.h"
#include "workspace/left_dock_steps.h"
#include "workspace/pending_request.h"
#include "workspace/remote_form.h"
#include "workspace/remote_window_steps.h"
#include "workspace/settings_window.h"
#include "workspace/start_rules.h"
#include "workspace/ui/center_split_view.h"
#include "workspace/ui/kit_theme_mode.h"
#include "workspace/ui/root_listeners.h"
#include "workspace/ui/session_save_timer.h"
#include "workspace/ui/task_poll.h"
#include "workspace/ui/workspace_pane_link.h"
#include "workspace/ui/workspace_parts.h"
#include "workspace/view_settings.h"
#include "workspace/width_class.h"
#include "workspace/window_title.h"

namespace tovimar {
namespace {

QWidget* make_slot(QWidget* parent, const char* name) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(name);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return slot;
}

void fill_slot(QWidget* slot, QWidget* widget) {
    QLayout* layout = slot->layout();
    // takeAt gives up the item without deleting it or its widget, so both are deleted here. The
    // old widget goes at once, so a slot must not be refilled from inside a handler of the widget
    // it holds.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(widget);
}

std::string join_notices(const std::vector<std::string>& notices) {
    std::string out;
    // The separator goes before a notice once there is text: "a" and "b" give "a · b", and a
    // single notice stays as it is.
    for (const std::string& notice : notices) out += (out.empty() ? "" : " · ") + notice;
    return out;
}

// Empty when there is no shell or selection yet, or when the active id matches no pane; the window
// title is built from it either way.
std::string active_location(const WorkspaceState& state) {
    if (!state.center_shell || !state.pane_selection) return {};
    const PanePtr pane =
        state.center_shell->pane_entity_by_id(state.pane_selection->active_pane_id);
    return pane ? pane->location.current_location : std::string();
}

}  // namespace

// The state must arrive with pane_selection and center_shell set, as both are dereferenced here.
// The workspace becomes a child of the view and is destroyed with it.
StoryWorkspace::StoryWorkspace(WorkspaceState state, QWidget* view)
    : QObject(view), state_(std::move(state)), view_(view) {
    view->setObjectName("story-workspace");
    view->setAttribute(Qt::WA_StyledBackground);
    view->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_slot_ = make_slot(view, "title-bar-slot");
    toolbar_slot_ = make_slot(view, "toolbar-slot");
    dock_area_ = new DockArea(view);
    status_slot_ = make_slot(view, "status-line-slot");
    layout->addWidget(title_slot_);
    layout->addWidget(toolbar_slot_);
    // The stretch factor gives the docks the spare height; the bars keep to their own.
    layout->addWidget(dock_area_, 1);
    layout->addWidget(status_slot_);

    // The docks: left dock, centre and preview placed, the preview closed; the layout file
    // records that start.
    center_view_ = new CenterSplitView(this);
    dock_area_->set_panel("center-shell", center_view_);
    state_.dock_layout = initial_dock_layout();
    dock_area_->sync(state_.dock_layout);
    write_dock_layout_file(state_.dock_layout);
    connect(dock_area_, &DockArea::dock_resized, this, [this](DockPlacement placement, float size) {
        // The dock area already shows the new size, so recording it needs no refresh. A placement
        // without a dock is ignored.
        update_local([&](WorkspaceState& s) {
            if (std::optional<DockState>& dock = s.dock_layout.dock(placement)) dock->size = size;
        });
    });

    // The pane model's events and redraws, and each pane's changes.
    QPointer<StoryWorkspace> self(this);
    // The selection and the shell are shared objects that can outlive the workspace, so their
    // callbacks hold a guarded pointer instead of this.
    state_.pane_selection->on_event = [self] {
        if (!self) return;
        self->update([self](WorkspaceState& s) {
            // Looked up when the event fires, so the route can be set after construction; until
            // then an event just causes a refresh.
            if (self->pane_event_route_) self->pane_event_route_(s);
        });
    };
    state_.pane_selection->on_redraw = [self] {
        if (self) self->request_refresh();
    };
    state_.center_shell->set_pane_change_handler([self](const std::string& pane_id) {
        if (self) self->on_pane_changed(pane_id);
    });

    overlays_ = new OverlayHost(view);
    root_listeners_ = new RootListeners(this);
    view->installEventFilter(this);
    request_refresh();
}

// The change has taken effect when this returns, but the widgets follow later, in the queued
// refresh. Several updates in a row share one refresh.
void StoryWorkspace::update(const std::function<void(WorkspaceState&)>& change) {
    change(state_);
    request_refresh();
}

void StoryWorkspace::update_local(const std::function<void(WorkspaceState&)>& change) {
    change(state_);
}

void StoryWorkspace::request_refresh() {
    if (refresh_queued_) return;
    // The call is queued, so it cannot run inside the change that asked for it. The flag merges
    // further requests until refresh() clears it.
    refresh_queued_ = true;
    QMetaObject::invokeMethod(this, &StoryWorkspace::refresh, Qt::QueuedConnection);
}

void StoryWorkspace::set_title_bar(QWidget* widget) { fill_slot(title_slot_, widget); }

void StoryWorkspace::set_toolbar(QWidget* widget) { fill_slot(toolbar_slot_, widget); }

void StoryWorkspace::set_status_line(QWidget* widget) { fill_slot(status_slot_, widget); }

void StoryWorkspace::set_pane_event_route(std::function<void(WorkspaceState&)> route) {
    pane_event_route_ = std::move(route);
}

void StoryWorkspace::on_pane_changed(const std::string& pane_id) {
    const CenterShell& shell = *state_.center_shell;
    const bool slot_pane = (shell.left_slot && shell.left_slot->id == pane_id) ||
                           (shell.right_slot && shell.right_slot->id == pane_id);
    // Only panes in the left or right slot mark the workspace session for saving; the refresh
    // requested below picks the mark up. Listeners hear of the change for any pane.
    if (slot_pane) state_.center_change.workspace_save = true;
    request_refresh();
    emit pane_changed(QString::fromStdString(pane_id));
}

// Brings the widgets in line with the state. One-time requests are carried out first because they
// may alter the docks; width and dock changes follow, and the widgets are synced near the end so
// that they see the final layout.
void StoryWorkspace::refresh() {
    // Cleared before the work, so a change made during this refresh queues another one instead of
    // being lost.
    refresh_queued_ = false;
    if (!view_) return;
    WorkspaceState& s = state_;

    // The request is emptied before it is handled, so it runs once, and a handler that leaves a
    // new request has it kept for a later refresh.
    if (std::optional<std::string> request = std::exchange(s.pending_request, std::nullopt)) {
        switch (classify_pending_request(*request)) {
            case PendingRequestKind::close_right_dock:
                close_right_dock(s.dock_layout);
                break;
            case PendingRequestKind::recycle_bin:
                open_recycle_bin_overlay(s);
                break;
            case PendingRequestKind::quick_look:
                toggle_quick_look(s);
                break;
            case PendingRequestKind::remote_form:
                open_remote_connect_overlay(s, static_cast<float>(view_->width()),
                                            static_cast<float>(view_->height()));
                break;
            case PendingRequestKind::remote_location:
                open_remote_request(s, *request);
                break;
            case PendingRequestKind::remote_password:
                // Drops the request's fixed prefix and passes on what follows it.
                ask_remote_password(s, request->substr(kRemotePasswordRequest.size()),
                                    static_cast<float>(view_->width()),
                                    static_cast<float>(view_->height()));
                break;
            default:
                break;
        }
    }

    // No value means that no restart was asked for; false is still a request, with elevated off.
    if (std::optional<bool> elevated = std::exchange(s.restart_requested, std::nullopt)) {
        poll_until_done(QPointer<StoryWorkspace>(this),
                        std::optional(begin_program_restart(s, *elevated,
                                                            standard_restart_starters())),
                        [](WorkspaceState& st, const ProgramRestart& restart, NoteNow now) {
                            const RestartEnd end = poll_program_restart(st, restart, now);
                            // The new program has started, so this one is told to quit; a later
                            // refresh turns the flag into a close. Any other end of the poll
                            // leaves the window open.
                            if (end == RestartEnd::Started) st.quit_requested = true;
                            return end != RestartEnd::Running;
                        });
    }

    quit_when_tasks_ended(s);
    if (QWidget* window = view_->window()) {
        if (std::exchange(s.quit_requested, false)) {
            // Queued so that the close, which makes eventFilter flush the session, does not happen
            // in the middle of this refresh.
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
        const std::string title =
            window_title(s.chooser_args.active(), s.yazi_config.title_format, active_location(s));
        if (take_new_title(s.shown_title, title)) {
            window->setWindowTitle(QString::fromStdString(title));
        }
    }

    const WidthOutcome width =
        apply_viewport_width(s.width_class, static_cast<float>(view_->width()));
    s.toolbar_wide = width.toolbar_wide;
    // The outcome carries a dock width only in some cases; without one, the size the user gave the
    // dock stays.
    if (width.left_dock_width && s.dock_layout.left)
        s.dock_layout.left->size = *width.left_dock_width;

    if (std::exchange(s.bottom_dock_toggle_deferred, false)) toggle_bottom_dock(s.dock_layout);
    follow_settings_close();

    apply_icon_style(s.current_settings.icon_config);
    redraw_for_icon_style();
    follow_menu_settings(s);
    // Every pane change ends in a refresh, so the dock's folder follows the active pane here.
    refresh_active_folder(s.left_dock, dock_panes(s));
    // Comes after the steps above so that save marks they leave in center_change are scheduled in
    // this same refresh.
    schedule_session_saves();
    dock_area_->sync(s.dock_layout);
    center_view_->sync();
    // Last, so listeners find the state settled and the docks and centre in sync. A listener that
    // calls update gets a further refresh.
    emit refreshed();
}

void StoryWorkspace::follow_settings_close() {
    // A close ends 150 ms after it began; opening again meanwhile drops it.
    if (!state_.settings_closing) {
        settings_close_.clear();
        return;
    }
    // Refreshes during the wait must not restart it: with a close begun at 0 ms and a refresh at
    // 100 ms, it still ends at 150 ms.
    if (settings_close_.pending()) return;
    QPointer<StoryWorkspace> self(this);
    settings_close_.start(this, 150, [self] {
        if (self) self->update(finish_settings_close);
    });
}

void StoryWorkspace::schedule_session_saves() {
    // Takes the marks and resets them together, so a later refresh without new changes starts no
    // save.
    const CenterChange change = std::exchange(state_.center_change, CenterChange{});
    QPointer<StoryWorkspace> self(this);
    if (change.center_save) {
        start_session_save_wait(
            this, schedule_center_session_save(*state_.center_shell), [self](uint64_t generation) {
                if (self) (void)persist_center_session(*self->state_.center_shell, generation);
            });
    }
    if (change.workspace_save) {
        // Earlier waits keep running. With changes at 0 and 200 ms, the wait ending at 350 ms
        // carries an older generation and is passed over; the one ending at 550 ms does the save.
        start_session_save_wait(this, schedule_session_save(state_.session_saves),
                                [self](uint64_t generation) {
                                    if (!self) return;
                                    WorkspaceState& s = self->state_;
                                    (void)persist_session_save(s.session_saves, generation,
                                                               *s.center_shell, s.theme_mode);
                                });
    }
}

bool StoryWorkspace::eventFilter(QObject* watched, QEvent* event) {
    // The width rules in refresh() depend on the view's width, so a resize has to lead there.
    if (watched == view_ && event->type() == QEvent::Resize) request_refresh();
    if (watched == view_->window() && event->type() == QEvent::Close) {
        // The window's close writes the session now; saves still waiting then do nothing.
        (void)flush_session(state_.session_saves, *state_.center_shell, state_.theme_mode);
    }
    return false;
}

// A listener that cannot start gives a null pointer and its error is dropped, so the result must
// be checked before use.
std::shared_ptr<DdsListener> start_workspace_bus() {
    Result<std::unique_ptr<DdsListener>> bus = start_dds_listener();
    if (!bus) return nullptr;
    return std::move(bus).value();
}

// Builds the view, state and workspace in dependency order. The state is filled before the
// workspace takes it over; after that, changes go through update. The start values are moved out
// piece by piece, so a moved field must not be read again further down.
StoryWorkspace* build_story_workspace(WorkspaceStart start, QWidget* parent) {
    auto* view = new QWidget(parent);
    WorkspaceState state;

    // The pane model, from the Yazi configuration read once for the whole workspace.
    YaziConfig yazi = load_yazi_config();
    state.pane_selection = std::make_shared<PaneSelection>();
    state.pane_selection->active_pane_id = "mid-left";

    // The start panes and the first tab; every pane reaches the workspace through one link.
    auto link = std::make_shared<WorkspacePaneLink>();
    state.pane_link = link;
    state.center_shell = std::make_shared<CenterShell>(
        state.pane_selection,
        make_center_pane_factory(state.pane_selection, std::move(start.jobs), link),
        first_drive_location());
    // The preview shares the selection, shell and slot panes with the centre instead of holding
    // copies, so both sides see the same changes.
    state.preview_panel.pane_selection = state.pane_selection;
    state.preview_panel.center = state.center_shell;
    state.preview_panel.left_slot_pane = state.center_shell->left_slot;
    state.preview_panel.right_slot_pane = state.center_shell->right_slot;

    state.yazi_config = std::move(yazi);
    apply_view_settings(state);
    state.chooser_args = std::move(start.chooser);
    state.clipboard = system_clipboard_port();
    state.current_settings = std::move(start.settings);
    state.apply_theme_mode = apply_kit_theme_mode;
    state.appearance = kit_appearance_port(view);

    auto* workspace = new StoryWorkspace(std::move(state), view);
    link->bind(workspace);
    // Lets the workspace see the window's Close event. When the view is itself the window,
    // installing the same filter twice does not deliver events twice.
    if (view->window()) view->window()->installEventFilter(workspace);

    make_first_inputs(workspace->inputs(), view);
    const NoteNow now = note_now();
    const auto start_bus = std::move(start.start_bus);
    if (start.record_install) start.record_install();
    const std::vector<std::string> notices = std::move(start.notices);
    workspace->update([&](WorkspaceState& s) {
        if (start_bus) s.dds_listener = start_bus();
    });
    make_second_inputs(workspace->inputs(), view);
    workspace->update([&](WorkspaceState& s) {
        const std::optional<std::string> moved_notice =
            relocation_notice(std::getenv("PIM_RELOCATE_FROM"));
        // The notice has been built by now. Removing the variable keeps programs started later
        // from inheriting it.
        unsetenv("PIM_RELOCATE_FROM");
        s.theme_mode = start_theme_mode(kit_theme().dark, s.current_settings.appearance);
        std::optional<SessionState> session = load_session();
        // Restoring needs the setting, a stored session and at least one tab in it; otherwise the
        // panes made above stay as they are.
        if (s.current_settings.restore_session && session && !session->tabs.empty()) {
            const std::vector<SettledLocation> settled = settle_missing_session_folders(*session);
            if (apply_session_state(*s.center_shell, *session)) {
                // The text about settled folders takes the place of the general message when there
                // is one.
                s.notes.set_status_message(
                    settled_locations_text(settled).value_or(tr("restored previous session")), now);
            }
        }
        // After the session restore, so that the path asked for at startup is what the active pane
        // ends up showing.
        if (std::optional<std::string> reveal = take_startup_reveal_path()) {
            if (PanePtr pane = s.center_shell->pane_entity_by_id(s.pane_selection->active_pane_id))
                navigate_pane_local(*pane, *reveal);
        }
        // The session's appearance is consulted even when restoring tabs is turned off, and a
        // value found here replaces the start mode set above.
        if (std::optional<std::string> mode = theme_mode_from_session(
                s.current_settings.appearance, session ? session->appearance : std::nullopt)) {
            s.theme_mode = *mode;
            s.current_settings.appearance = *mode;
        }
        // The stored family, mode and overrides draw the window from its first frame.
        apply_kit_theme_mode(s.current_settings, s.theme_mode);
        // The messages from here on are in rising order of importance, as a later one replaces an
        // earlier one: a chooser started with a restored session shows the chooser text.
        if (s.chooser_args.active()) {
            s.notes.set_status_message(tr("Chooser mode: Enter confirms selection / Esc cancels"),
                                       now);
        }
        if (!notices.empty()) s.notes.set_status_message(join_notices(notices), now);
        // Shown once, so it is the one left on the status line.
        if (moved_notice) s.notes.set_status_message(*moved_notice, now);
    });

    // The refresh requested so far is queued, so parts installed here can still connect to
    // refreshed before it runs.
    install_workspace_parts(*workspace, start.on_request_parts_later);
    view->setFocus();
    return workspace;
}

}  // namespace tovimar
