/*
 * Holds one set of installed keys, created on first use; `install_keys` replaces its contents in
 * place, so references into the old bindings or hints must not be kept.
 */
#include "commands/installed_keys.h"

#include <utility>

namespace tovimar {
namespace {

InstalledKeys& keys() {
    static InstalledKeys installed;
    return installed;
}

}  // namespace

const InstalledKeys& installed_keys() { return keys(); }

void install_keys(InstalledKeys next) { keys() = std::move(next); }

}  // namespace tovimar
