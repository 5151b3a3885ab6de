#include "data/ui_wake.h"

#include <mutex>

namespace tovimar {
namespace {

std::mutex hook_mutex;
std::function<void(UiWakeTopic)> ui_hook;

}  // namespace

void set_ui_wake_hook(std::function<void(UiWakeTopic)> hook) {
    const std::lock_guard lock(hook_mutex);
    ui_hook = std::move(hook);
}

void wake_ui(UiWakeTopic topic) {
    // Held while calling, so that clearing the hook waits for a wake in progress.
    const std::lock_guard lock(hook_mutex);
    if (ui_hook) ui_hook(topic);
}

}  // namespace tovimar
