#pragma once
// The icon and colour of a notification's kind, shared by the toast cards and the mascot's
// bubble: Success a check in a circle (ok), Info an "i" (accent), Warning a triangle (warn),
// Error a cross in a circle (danger).

#include "kit/stroke_icon.h"
#include "ops/notifications.h"
#include "settings/app_palette.h"

namespace tovimar {

struct KindLook {
    StrokeIcon icon;
    PaletteToken colour;
};

KindLook toast_kind_look(ToastKind kind);

}  // namespace tovimar
