/*
 * Looks a key up with tr and converts the result.
 */
#include "kit/qt_text.h"

#include "data/translation.h"

namespace tovimar {

QString trq(std::string_view key) { return qs(tr(key)); }

}  // namespace tovimar
