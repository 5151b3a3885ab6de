#pragma once
// Work the first frame does not need, kept out of the way of the window's first paint.

#include <functional>

class QWidget;

namespace tovimar {

// Runs `job` once, soon after `window` has painted its first frame, or at once when a key
// arrives before that (a key may ask for what the job builds), and at the latest 3 s after this
// call. Dropped when the window goes.
void run_after_first_frame(QWidget* window, std::function<void()> job);

}  // namespace tovimar
