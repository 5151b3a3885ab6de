/*
 * Keeps one process-wide map from anchor key to the bounds last recorded for it. Each function
 * holds the mutex for its whole body and returns copies, so no reference into the map outlives the
 * lock.
 */
#include "view/anchor_map.h"

#include <map>
#include <mutex>

namespace tovimar {
namespace {

std::mutex anchor_mutex;
// The transparent comparator lets find take a string_view without building a std::string.
std::map<std::string, AnchorBounds, std::less<>> anchors;

}  // namespace

void record_anchor_bounds(std::string_view key, AnchorBounds bounds) {
    std::lock_guard lock(anchor_mutex);
    anchors.insert_or_assign(std::string(key), bounds);
}

std::optional<AnchorBounds> anchor_bounds(std::string_view key) {
    std::lock_guard lock(anchor_mutex);
    const auto it = anchors.find(key);
    if (it == anchors.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> anchor_keys() {
    std::lock_guard lock(anchor_mutex);
    std::vector<std::string> keys;
    keys.reserve(anchors.size());
    for (const auto& [key, bounds] : anchors) keys.push_back(key);
    return keys;
}

void remove_anchor(std::string_view key) {
    std::lock_guard lock(anchor_mutex);
    if (const auto it = anchors.find(key); it != anchors.end()) anchors.erase(it);
}

}  // namespace tovimar
