/*
 * Keeps decoded icons and the keys of outstanding requests in two containers, each behind its own
 * mutex, so different threads can use them directly. A separate atomic counter tells the UI that
 * new icons have arrived.
 */
#include "ops/shell_icon_cache.h"

#include <atomic>

#include "data/ui_wake.h"

namespace tovimar {
namespace {

std::atomic<uint64_t> icons_ready{0};

}  // namespace

uint64_t shell_icons_ready_count() { return icons_ready.load(std::memory_order_relaxed); }

void raise_shell_icons_ready() {
    // Relaxed order is enough for a bare change signal; the icons themselves are guarded by the
    // cache's mutex.
    icons_ready.fetch_add(1, std::memory_order_relaxed);
    wake_ui(UiWakeTopic::icons);
}

std::string shell_icon_key(std::string_view path, bool is_dir, uint32_t size) {
    std::string key = is_dir ? "dir:" : "file:";
    key += std::to_string(size);
    key += ':';
    key += path;
    return key;
}

bool ShellIconMemoryCache::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return icons_.count(key) > 0;
}

std::shared_ptr<const IconImage> ShellIconMemoryCache::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = icons_.find(key);
    return it == icons_.end() ? nullptr : it->second;
}

void ShellIconMemoryCache::insert(const std::string& key, IconImage image) {
    auto shared = std::make_shared<const IconImage>(std::move(image));
    std::lock_guard lock(mutex_);
    // Checked before the insertion, so the cache reaches 4096 icons and the next insert leaves
    // just one. Images already handed out live on through their shared pointers.
    if (icons_.size() > kShellIconMemoryLimit) icons_.clear();
    icons_[key] = std::move(shared);
}

size_t ShellIconMemoryCache::size() const {
    std::lock_guard lock(mutex_);
    return icons_.size();
}

bool ShellIconPendingSet::insert(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Test and insertion share one lock, so of two threads adding the same key only one gets true.
    return keys_.insert(key).second;
}

void ShellIconPendingSet::erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    keys_.erase(key);
}

bool ShellIconPendingSet::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return keys_.count(key) > 0;
}

bool ShellIconPendingSet::empty() const {
    std::lock_guard lock(mutex_);
    return keys_.empty();
}

size_t ShellIconPendingSet::size() const {
    std::lock_guard lock(mutex_);
    return keys_.size();
}

void ShellIconPendingSet::clear() {
    std::lock_guard lock(mutex_);
    keys_.clear();
}

}  // namespace tovimar
