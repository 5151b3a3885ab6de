/*
 * Index 8 gives the last single digit; later ones get no badge.
 */
#include "pane/index_badge.h"

namespace tovimar {

std::string index_badge_text(size_t index) {
    return index <= 8 ? std::to_string(index + 1) : std::string();
}

}  // namespace tovimar
