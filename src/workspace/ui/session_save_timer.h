#pragma once
// The wait of the debounced session saves: the model hands out a generation per change and
// persists only the newest, so each change just starts one single-shot wait.

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>

namespace tovimar {

inline constexpr std::chrono::milliseconds kSessionSaveWait{350};

// Calls `persist(generation)` after the wait, on `context`'s thread; nothing once `context` is
// gone.
void start_session_save_wait(QObject* context, uint64_t generation,
                             std::function<void(uint64_t)> persist);

}  // namespace tovimar
