#include "kit/kit_resources.h"

#include <QtCore/qglobal.h>

#include <mutex>

// Q_INIT_RESOURCE names a function at global scope.
static void register_kit_qrc() { Q_INIT_RESOURCE(kit); }

namespace tovimar {

void ensure_kit_resources() {
    static std::once_flag once;
    std::call_once(once, register_kit_qrc);
}

}  // namespace tovimar
