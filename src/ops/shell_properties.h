#pragma once
// Opening the Properties of an item: the facts are read on a thread "shell-properties" and
// handed to the caller's view there; the caller never waits.

#include <functional>
#include <ostream>
#include <string>

#include "ops/item_properties.h"

namespace tovimar {

using PropertiesReady = std::function<void(ItemProperties)>;

// An empty path writes "[open_shell_properties] empty path" to `errors` and starts nothing; a
// thread that cannot start writes "[open_shell_properties] {error}". True when the thread runs;
// `ready` is then called on it with the facts.
bool open_shell_properties(const std::string& path, PropertiesReady ready, std::ostream& errors);
bool open_shell_properties(const std::string& path, PropertiesReady ready);

}  // namespace tovimar
