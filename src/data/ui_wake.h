#pragma once
// Workers tell the UI thread that something waits for it, so that the UI sleeps while nothing
// happens instead of polling on a timer. The UI sets one hook; workers call wake_ui from any
// thread. Without a hook a wake does nothing.

#include <cstdint>
#include <functional>

namespace tovimar {

enum class UiWakeTopic : uint8_t {
    pump,    // operation events, undo outcomes, bus messages, drop files and a drag's disk reads
    icons,   // shell icons became ready
    themes,  // the themes folder changed
    folders, // a folder shown by a pane changed
    fingerprints,  // a folder fingerprint was computed
    dock,    // the left dock's probe of shortcut targets ended
    searches,  // a search pane's index search ended
    places,  // the left dock's Places snapshot was read (keep last: the relay counts to it)
};

void set_ui_wake_hook(std::function<void(UiWakeTopic)> hook);
void wake_ui(UiWakeTopic topic);

}  // namespace tovimar
