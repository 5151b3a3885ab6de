/*
 * Drives the mascot from the workspace state. `frame` advances the companion and `sync` puts the
 * result into the sprite, the hit area and the bubble. Frames come from the workspace's
 * `refreshed` signal, from a 16 ms timer while something moves, from changes of the reduced-motion
 * setting, and from a slower one-shot task that ticks the companion. Clicks, button presses,
 * hovering and mouse moves go the other way, as changes to the state. The companion lives in
 * `WorkspaceState`, which `install_mascot` fills before it creates the view.
 */
#include "view/ui/mascot_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <unistd.h>

#include "app/ui/update_actions.h"
#include "kit/overlay_host.h"
#include "kit/worker_answer.h"
#include "platform/appearance.h"
#include "platform/appearance_watch.h"
#include "view/live_anchors.h"
#include "view/model/companion_frame.h"
#include "view/model/companion_input.h"
#include "view/model/companion_messages.h"
#include "view/model/companion_motion.h"
#include "view/model/companion_pose.h"
#include "view/ui/mascot_bubble.h"
#include "view/ui/mascot_sprite.h"
#include "workspace/companion_commands.h"
#include "workspace/settings_window.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr int kFrameMs = 16;

// A mascot that was switched off stays active until its flight out has ended, so that the exit is
// still animated and drawn.
bool active(const CompanionState& c) { return c.shown || c.phase == CompanionPhase::FlyingOff; }

// A clock set before 1970 gives a negative count, which is passed as no time instead of being cast
// to a huge unsigned number.
uint64_t seed_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return companion_seed(ns < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(ns)),
                          static_cast<uint32_t>(getpid()));
}

}  // namespace

// The view is a child of the workspace and its three widgets are children of the workspace's root
// widget, so Qt deletes them. Their callbacks hold a QPointer and do nothing once the workspace is
// gone.
MascotView::MascotView(StoryWorkspace* workspace) : QObject(workspace), workspace_(workspace) {
    QWidget* root = workspace->view();
    sprite_ = new MascotSprite(root);
    hit_ = new MascotHitArea(root);
    QPointer<StoryWorkspace> ws(workspace);
    hit_->on_click = [this, ws] {
        const float w = window_width();
        if (ws) ws->update([w](WorkspaceState& s) { companion_click(s, w, note_now()); });
    };
    // Each button dismisses the bubble first, then acts.
    const auto dismiss_then = [ws](std::function<void(WorkspaceState&, NoteNow)> act) {
        // The returned callback keeps its own copy of `act`, since it is called long after this
        // constructor. Nothing is dismissed by the wrapper; that is left to `act`.
        return [ws, act] {
            if (ws) ws->update([&act](WorkspaceState& s) { act(s, note_now()); });
        };
    };
    BubbleActions actions;
    actions.undo = dismiss_then(companion_bubble_undo);
    actions.settings = dismiss_then([](WorkspaceState& s, NoteNow now) {
        companion_dismiss_bubble(s.companion, now.mono);
        open_settings_window(s, s.settings_page, now);
    });
    actions.close = dismiss_then(
        [](WorkspaceState& s, NoteNow now) { companion_dismiss_bubble(s.companion, now.mono); });
    // Not made with `dismiss_then`, because the update functions take the workspace itself and run
    // after the state change is finished. A ready update is installed; in any other update state
    // the download is started.
    actions.restart = [ws] {
        if (!ws) return;
        ws->update([](WorkspaceState& s) { companion_dismiss_bubble(s.companion, note_now().mono); });
        if (std::holds_alternative<UpdateReady>(ws->state().update_state)) {
            install_update(*ws);
        } else {
            download_update(*ws);
        }
    };
    actions.hover = [this, ws](bool hovered) {
        if (!ws) return;
        ws->update_local([hovered](WorkspaceState& s) {
            companion_hover_bubble(s.companion, hovered, note_now().mono);
        });
        // Shows the effect of the hover at once instead of at the next frame.
        sync(note_now().mono);
    };
    bubble_ = new MascotBubble(std::move(actions), root);

    frame_timer_.setInterval(kFrameMs);
    connect(&frame_timer_, &QTimer::timeout, this, [this] {
        // Counts the frames of this timer alone, not those caused by a refresh or a task.
        ++timed_frames_;
        frame();
    });
    // One shot at a time, because `run_task` works out a new period from the state for each tick.
    task_timer_.setSingleShot(true);
    connect(&task_timer_, &QTimer::timeout, this, &MascotView::run_task);
    connect(workspace, &StoryWorkspace::refreshed, this, &MascotView::frame);
    // Installed on the application because the moves wanted are those delivered to the native
    // window, not to a widget; `eventFilter` sorts out the rest.
    qApp->installEventFilter(this);

    // The worker's answer and the watch can arrive in either order. A value announced by the watch
    // is the newer one, so once there is one, a late answer is dropped. The answer asks for no
    // frame; the next one passes it to the state.
    read_then_answer<bool>(this, "pim-motion", [] { return read_reduced_motion(); },
                           [this](bool reduced) {
                               if (!motion_announced_) reduced_motion_ = reduced;
                           });
    motion_watch_ = std::make_unique<SystemAppearanceWatch>(nullptr, [this](bool reduced) {
        motion_announced_ = true;
        reduced_motion_ = reduced;
        frame();
    });
}

MascotView::~MascotView() = default;

float MascotView::window_width() const {
    return workspace_ && workspace_->view() ? static_cast<float>(workspace_->view()->width()) : 0;
}

// The order matters: first the on/off setting is followed, then the state is stepped, then the
// widgets are synced, and last the timers are set by what the step left behind.
void MascotView::frame() {
    if (!workspace_) return;
    if (workspace_->state().current_settings.pim_companion != workspace_->state().companion.shown) {
        const float w = window_width();
        workspace_->update([w](WorkspaceState& s) { follow_companion_switch(s, w, note_now()); });
    }
    // Read after the switch, so that the step doesn't get an earlier time than the switch did.
    const MonoTime now = note_now().mono;
    const bool reduced = reduced_motion_;
    bool animating = false;
    workspace_->update_local([&](WorkspaceState& s) {
        replace_live_anchors(companion_live_anchor_keys(s));
        CompanionState& c = s.companion;
        // Both inputs are written before the step, so that the step sees this frame's values.
        c.reduced_motion = reduced;
        c.overlay_open = companion_overlay_open(s);
        if (active(c)) companion_frame_step(c, now);
        animating = companion_animating(c);
    });
    sync(now);
    // A resting mascot has no frame timer running. The test for an active timer matters, since
    // starting it again would restart its interval, and frequent refreshes would keep putting off
    // the next frame.
    if (animating && !frame_timer_.isActive()) frame_timer_.start();
    if (!animating && frame_timer_.isActive()) frame_timer_.stop();
    ensure_task();
}

// Draws the state as it is and advances nothing, so it can be called between frames. `present`
// requires a position, which the calls below dereference.
void MascotView::sync(MonoTime now) {
    if (!workspace_) return;
    const WorkspaceState& s = workspace_->state();
    const CompanionState& c = s.companion;
    const bool present = active(c) && c.position;
    const CompanionPose pose = companion_pose(c, now);
    // A nearly transparent mascot is hidden together with its hit area, so it takes no clicks. The
    // bubble doesn't depend on the opacity.
    if (present && pose.opacity > 0.01f) {
        sprite_->show_pose(*c.position, pose, c.bank);
        hit_->place(*c.position);
        hit_->show();
    } else {
        sprite_->hide();
        hit_->hide();
    }
    if (present && c.bubble) {
        bubble_->show_for(c, workspace_->view()->size(), s.current_settings.pim_countdown, now);
    } else {
        bubble_->hide();
    }
    // Above the toast stack, below the overlays.
    const bool shown = sprite_->isVisible() || bubble_->isVisible();
    // Done only on the change from nothing shown to something shown. All three are raised, hidden
    // ones too, so a bubble that appears later is already in its place. The overlays are restacked
    // afterwards because raising would otherwise leave the mascot above them.
    if (shown && !raised_) {
        sprite_->raise();
        hit_->raise();
        bubble_->raise();
        workspace_->overlays()->restack();
    }
    raised_ = shown;
}

// Starts the tick chain if none is running. `task_running` is tested and set in the same update,
// so repeated frames don't start a second chain; `run_task` clears it when the companion is no
// longer active.
void MascotView::ensure_task() {
    bool start = false;
    workspace_->update_local([&start](WorkspaceState& s) {
        CompanionState& c = s.companion;
        start = active(c) && !c.task_running;
        if (start) c.task_running = true;
    });
    if (start) {
        task_timer_.start(companion_tick_period_ms(workspace_->state().companion,
                                                   workspace_->state().current_settings.pim_countdown));
    }
}

void MascotView::run_task() {
    if (!workspace_) return;
    QWidget* window = workspace_->view()->window();
    const bool window_active = window && window->isActiveWindow();
    CompanionTickResult result;
    workspace_->update_local([&](WorkspaceState& s) {
        const CompanionTickInputs in{s.current_settings.pim_countdown, window_active,
                                     workspace_tasks_running(s)};
        result = companion_tick(s.companion, in, note_now().mono);
        if (!result.active) s.companion.task_running = false;
    });
    // An ended chain has already cleared its flag here, so this frame may start a new one through
    // `ensure_task`. A live chain still holds the flag and is re-armed below.
    if (result.redraw) frame();
    if (!result.active) return;
    const WorkspaceState& s = workspace_->state();
    // The period is read after the frame, which may have changed the state it depends on.
    task_timer_.start(companion_tick_period_ms(s.companion, s.current_settings.pim_countdown));
}

// Sees every event of the application, so the cheap type test comes first. It returns false on all
// paths, so no event is held back.
bool MascotView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove || !workspace_) return false;
    // The window itself sees every move over it; its widgets only those they track.
    QWidget* root = workspace_->view();
    if (!root || watched != root->window()->windowHandle()) return false;
    const QPointF at = root->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition());
    bool changed = false;
    workspace_->update_local([&](WorkspaceState& s) {
        changed = companion_look_at(s.companion,
                                    {static_cast<float>(at.x()), static_cast<float>(at.y())},
                                    note_now().mono);
    });
    // A changed gaze alters the pose but not the place, so repainting the sprite is enough and no
    // full frame is run.
    if (changed) sprite_->repose(companion_pose(workspace_->state().companion, note_now().mono));
    return false;
}

// Sets up the state first, as the view works on it from its first frame. The returned view belongs
// to the workspace, so the caller must not delete it.
MascotView* install_mascot(StoryWorkspace& workspace) {
    workspace.update_local([](WorkspaceState& s) {
        const AppSettings& settings = s.current_settings;
        s.companion = make_companion_state(settings.pim_companion, settings.pim_huffed,
                                           settings.pim_fly_to_target, false, note_now().mono,
                                           seed_now());
        // The relay keeps a reference to the state that also holds `notes`, so that state object
        // has to stay at its address while the relay is set.
        s.notes.set_relay([&s](const RelayedNotification& note, NoteNow now) {
            return relay_to_companion(s, note, now);
        });
    });
    return new MascotView(&workspace);
}

}  // namespace tovimar
