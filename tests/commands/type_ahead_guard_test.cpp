/*
 * Feeds timed key presses to a guard that decides whether a key still belongs to a dialog that has
 * just closed. Each press passes its time, whether a dialog was open and whether it was Esc, and
 * the answer is whether to drop it. The guard remembers earlier presses, so order matters.
 */
#include "commands/type_ahead_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovimar {
namespace {

struct Press {
    std::uint64_t ms;
    bool dialog;
    bool escape;
    bool dropped;
};

struct Case {
    std::string name;
    std::vector<Press> presses;
};

TEST(TypeAheadGuard, KeysTypedOnAfterADialogClosedStayOutOfThePanes) {
    // In the first case a gap of 236 ms still drops the key; in the second, 388 ms ends the burst.
    // After that a press only 10 ms later acts, because the guard has let go.
    const std::vector<Case> cases = {
        {"a burst that ran past Enter is dropped key by key",
         {{1000, true, false, false}, {1012, false, false, true}, {1024, false, false, true},
          {1260, false, false, true}}},
        {"a pause ends the burst",
         {{1000, true, false, false}, {1012, false, false, true}, {1400, false, false, false},
          {1410, false, false, false}}},
        {"a deliberate press after the dialog closed acts",
         {{1000, true, false, false}, {1400, false, false, false}}},
        {"what follows Esc is meant for the files",
         {{1000, true, true, false}, {1010, false, false, false}}},
        {"a source without event times is never guessed at",
         {{0, true, false, false}, {0, false, false, false}}},
        {"no dialog, no guard", {{1000, false, false, false}, {1005, false, false, false}}},
        {"an older time (another device's clock) is not a burst",
         {{5000, true, false, false}, {10, false, false, false}}},
    };
    for (const Case& c : cases) {
        // A new guard for each case, so no burst carries over.
        TypeAheadGuard guard;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(guard.drops(p.ms, p.dialog, p.escape), p.dropped) << c.name << ", press " << i;
        }
    }
}

}  // namespace
}  // namespace tovimar
