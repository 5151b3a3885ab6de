/*
 * Turns a toast's age into the share of its life left, clamped to 0 once it is overdue; 2 s of 5
 * gives 0.6.
 */
#include "view/model/toast_card_model.h"

#include <algorithm>

namespace tovimar {

std::optional<double> toast_countdown_fraction(const Toast& toast, MonoTime now) {
    if (toast.kind == ToastKind::Err) return std::nullopt;
    const double age = std::chrono::duration<double>(now - toast.created).count();
    const double life = std::chrono::duration<double>(Notifications::kToastLife).count();
    return std::clamp(1.0 - age / life, 0.0, 1.0);
}

}  // namespace tovimar
