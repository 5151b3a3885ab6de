#pragma once
// What no event tells of (free space, shortcut targets that went away, a watched folder's
// fallback check) is looked at on one shared timer, so that an idle window wakes once for all of
// them. The period is kPeriodicCheckMs after the user's last key or click and doubles after each
// check up to kPeriodicCheckLongestMs: a window left alone sleeps longer and longer.

#include <QObject>
#include <functional>

namespace tovimar {

inline constexpr int kPeriodicCheckMs = 5000;
inline constexpr int kPeriodicCheckLongestMs = 60000;

// Runs `check` on the UI thread at each periodic check while `receiver` lives.
void on_periodic_check(QObject* receiver, std::function<void()> check);

}  // namespace tovimar
