/*
 * Gives each notification kind its icon and palette token; the caller turns the token into an
 * actual colour.
 */
#include "view/ui/toast_kind_look.h"

namespace tovimar {

KindLook toast_kind_look(ToastKind kind) {
    switch (kind) {
        case ToastKind::Ok:
            return {StrokeIcon::check_circle, PaletteToken::Ok};
        case ToastKind::Info:
            return {StrokeIcon::info, PaletteToken::Accent};
        case ToastKind::Warn:
            return {StrokeIcon::warning, PaletteToken::Warn};
        case ToastKind::Err:
            return {StrokeIcon::cross_circle, PaletteToken::Danger};
    }
    // A value outside the four cases looks like Info.
    return {StrokeIcon::info, PaletteToken::Accent};
}

}  // namespace tovimar
