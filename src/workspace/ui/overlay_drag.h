#pragma once
// A movable overlay's handle: a left press on it begins the move of the overlay `id`; the root
// listeners follow the pointer and end the move.

#include <string_view>

class QEvent;
class QObject;

namespace tovimar {

class StoryWorkspace;

// True when `event` on `handle` was a left press and the move began.
bool begin_overlay_drag(StoryWorkspace* workspace, QObject* handle, QEvent* event,
                        std::string_view id);

}  // namespace tovimar
