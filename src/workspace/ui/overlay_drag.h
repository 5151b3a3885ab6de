#pragma once
// A movable overlay's handle: a left press on it begins the move of the overlay `id`; the root
// listeners follow the pointer and end the move.

#include <string_view>

class QEvent;
class QObject;

namespace tovimar {

class OverlayLayer;
class StoryWorkspace;
struct OverlayMoves;

// True when `event` on `handle` was a left press and the move began.
bool begin_overlay_drag(StoryWorkspace* workspace, QObject* handle, QEvent* event,
                        std::string_view id);

// Lays `layer` over its whole parent with its panel at the user's drag offset of overlay `id`,
// shows it and raises it; true when it was hidden until now.
bool present_overlay(OverlayLayer& layer, const OverlayMoves& moves, std::string_view id);

}  // namespace tovimar
