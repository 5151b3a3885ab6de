/*
 * Starts a separate single-shot wait for each call, cancelling no earlier one, and hands the given
 * generation to persist at the end.
 */
#include "workspace/ui/session_save_timer.h"

#include <QTimer>

namespace tovimar {

void start_session_save_wait(QObject* context, uint64_t generation,
                             std::function<void(uint64_t)> persist) {
    QTimer::singleShot(kSessionSaveWait, context,
                       [generation, persist = std::move(persist)] { persist(generation); });
}

}  // namespace tovimar
