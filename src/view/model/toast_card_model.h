#pragma once
// How a toast card draws its kind and its countdown.

#include <optional>

#include "ops/notifications.h"

namespace tovimar {

// The width share of the card's countdown bar: 1 − age ÷ 5 s within [0, 1]; none for an error
// card, which stays until closed.
std::optional<double> toast_countdown_fraction(const Toast& toast, MonoTime now);

}  // namespace tovimar
