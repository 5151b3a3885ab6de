#pragma once
// The process-wide icon caches as their users reach them: the memory cache (emptied when it grows
// past its bound), the set of keys still waiting for the icon worker, and the two ways to fill the
// memory cache (the disk cache, the icon resolver).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tovimar {

struct IconImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// "file:{size}:{path}" or "dir:{size}:{path}"; the path keeps its case.
std::string shell_icon_key(std::string_view path, bool is_dir, uint32_t size);

// An insertion into a cache that already holds more than this many icons empties it first.
inline constexpr size_t kShellIconMemoryLimit = 4095;

class ShellIconMemoryCache {
public:
    bool contains(const std::string& key) const;
    std::shared_ptr<const IconImage> get(const std::string& key) const;
    void insert(const std::string& key, IconImage image);
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const IconImage>> icons_;
};

// Keys asked of the icon worker and not answered yet (or, in the worker's failed set, keys the
// theme had no icon for).
class ShellIconPendingSet {
public:
    bool insert(const std::string& key);  // false when it was already there
    void erase(const std::string& key);
    bool contains(const std::string& key) const;
    bool empty() const;
    size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_set<std::string> keys_;
};

// The process-wide count of icon batches the icon worker has made ready; raising it wakes the UI,
// whose panes redraw when it moved.
uint64_t shell_icons_ready_count();
void raise_shell_icons_ready();

struct ShellIconService {
    ShellIconMemoryCache* memory = nullptr;
    // The icon when memory holds it, else none for now while the icon worker is asked for it;
    // never waits.
    std::function<std::shared_ptr<const IconImage>(const std::string& path, bool is_dir,
                                                   uint32_t size)>
        lookup;
};

}  // namespace tovimar
