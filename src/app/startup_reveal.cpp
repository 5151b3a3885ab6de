/*
 * Keeps one optional path behind a mutex; setting it again before it is taken replaces the earlier
 * path, and taking from an empty slot gives nullopt.
 */
#include "app/startup_reveal.h"

#include <mutex>
#include <utility>

namespace tovimar {
namespace {

std::mutex slot_mutex;
std::optional<std::string> slot;

}  // namespace

void set_startup_reveal_path(std::string path) {
    std::lock_guard lock(slot_mutex);
    slot = std::move(path);
}

std::optional<std::string> take_startup_reveal_path() {
    std::lock_guard lock(slot_mutex);
    return std::exchange(slot, std::nullopt);
}

}  // namespace tovimar
