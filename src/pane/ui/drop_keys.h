#pragma once
// The keys that pick copy or move for a drop, as Qt reports them.

#include <Qt>

#include "pane/drop_effect.h"

namespace tovimar {

inline DropKeys drop_keys_of(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

}  // namespace tovimar
