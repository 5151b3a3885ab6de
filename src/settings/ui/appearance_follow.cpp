/*
 * Puts the desktop's light or dark preference into the workspace state through one shared helper.
 * One entry point asks once and applies the reply when it arrives; the other does that at start if
 * the setting is on, then keeps a watch whose reports take the same path. Callbacks hold the
 * workspace by QPointer, so a reply that comes after its deletion is dropped.
 */
#include "settings/ui/appearance_follow.h"

#include <QObject>
#include <QPointer>
#include <memory>

#include "kit/worker_answer.h"
#include "platform/appearance_watch.h"
#include "settings/settings_controls.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// Keeps the watch as long as the workspace lives.
class AppearanceWatchHolder : public QObject {
public:
    AppearanceWatchHolder(std::unique_ptr<SystemAppearanceWatch> watch, QObject* parent)
        : QObject(parent), watch_(std::move(watch)) {}

private:
    std::unique_ptr<SystemAppearanceWatch> watch_;
};

void apply_answer(const QPointer<StoryWorkspace>& workspace,
                  std::optional<SystemAppearance> answer) {
    if (!workspace) return;
    workspace->update([answer](WorkspaceState& s) { apply_system_appearance(s, answer); });
}

}  // namespace

void ask_system_appearance(StoryWorkspace& workspace) {
    const QPointer<StoryWorkspace> handle = &workspace;
    read_then_answer<std::optional<SystemAppearance>>(
        &workspace, "system-appearance", read_system_appearance,
        [handle](std::optional<SystemAppearance> answer) { apply_answer(handle, answer); });
}

void follow_system_appearance(StoryWorkspace& workspace) {
    if (workspace.state().current_settings.follow_system) ask_system_appearance(workspace);
    const QPointer<StoryWorkspace> handle = &workspace;
    // The workspace is the holder's QObject parent and deletes it, which ends the watch too.
    new AppearanceWatchHolder(
        std::make_unique<SystemAppearanceWatch>(
            [handle](std::optional<SystemAppearance> scheme) { apply_answer(handle, scheme); },
            nullptr),
        &workspace);
}

}  // namespace tovimar
