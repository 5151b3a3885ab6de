#pragma once
// System icons of files and folders: looked up on the UI thread without waiting, resolved from
// the icon theme by the worker "shell-icons", kept in memory and in the disk cache
// (`cache/icons` in Data) so that the next start finds them at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ops/shell_icon_cache.h"

namespace tovimar {

class IconThemeResolver;

// The BMP bytes of a `width` × `height` image given as RGBA pixels, top row first: a 124-byte
// header with bit-field masks and 32-bit BGRA pixels stored top-down.
std::string write_bmp_file(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// The image of BMP bytes laid out as `write_bmp_file` writes them; none for anything else.
std::optional<IconImage> read_bmp_file(std::string_view bytes);

// The pixels of an icon file at `size` × `size`; none when the file cannot be decoded. Called on
// the worker, so it must not touch GUI-thread-only objects.
using IconDecoder = std::function<std::optional<IconImage>(const std::string& file, uint32_t size)>;

// The worker's queue holds at most this many requests; a lookup that finds it full asks again
// later.
inline constexpr size_t kIconQueueLimit = 512;

class IconService {
public:
    // `cache_folder`: the disk cache (made when the first icon is written, again when removed).
    IconService(std::shared_ptr<const IconThemeResolver> theme, IconDecoder decode,
                std::string cache_folder);
    ~IconService();  // stops
    IconService(const IconService&) = delete;
    IconService& operator=(const IconService&) = delete;

    // The icon when memory holds it; otherwise nothing for now, and unless the key is pending or
    // failed before, a request to the worker (which raises `shell_icons_ready_count` when it has
    // answered everything asked of it).
    std::shared_ptr<const IconImage> shell_icon(const std::string& path, bool is_dir,
                                                uint32_t size);

    // The icon an application names (its Icon=: a theme icon name or an absolute file) at `size`,
    // as `shell_icon` answers: from memory, else nothing for now while the worker resolves it.
    std::shared_ptr<const IconImage> named_icon(const std::string& name, uint32_t size);

    // The disk cache's icon for `key`, put into memory too; none when the disk does not hold it.
    std::shared_ptr<const IconImage> load_cached_shell_icon(const std::string& key);

    // The icon of the item's type from the theme, written to the disk cache; none when the theme
    // has none. Waits on the disk: never on the UI thread.
    std::optional<IconImage> fetch_shell_icon(const std::string& path, bool is_dir, uint32_t size);

    // The theme's icon of the item's type at `size`, not cached anywhere; none when it has none.
    std::optional<IconImage> type_icon(const std::string& path, bool is_dir, uint32_t size) const;

    // The pixels of an image file fitted into `size` × `size` by the injected decoder.
    std::optional<IconImage> decode(const std::string& file, uint32_t size) const;

    // "{cache folder}/{SipHash-1-3 of the key and a 0xFF byte, lower-case hex}.bmp".
    std::string icon_disk_cache_path(const std::string& key) const;

    ShellIconMemoryCache& memory() { return memory_; }

    // Requests that reached the worker's queue since the start.
    uint64_t requests_queued() const;

    // Between the two, requests wait in the queue and the worker stays off the disk (the window's
    // first frame comes first).
    void hold();
    void release();

    // Ends the worker after the request it is on; lookups then only read the memory cache.
    void stop();

private:
    struct Worker;
    struct Request;
    std::shared_ptr<const IconImage> lookup(Request request);
    void answer(const Request& request);
    std::optional<IconImage> resolve(const Request& request) const;
    void keep_on_disk(const std::string& key, const IconImage& image);

    std::shared_ptr<const IconThemeResolver> theme_;
    IconDecoder decode_;
    std::string cache_folder_;
    ShellIconMemoryCache memory_;
    ShellIconPendingSet pending_;
    ShellIconPendingSet failed_;
    std::unique_ptr<Worker> worker_;
};

// What a pane needs of the service; the port keeps the service alive.
ShellIconService pane_icon_port(const std::shared_ptr<IconService>& service);

// The program's service, installed once by the UI with its decoder; none before (and in tools
// that show no icons). Workers keep the service they took while they use it.
void install_icon_service(std::shared_ptr<IconService> service);
std::shared_ptr<IconService> icon_service();

}  // namespace tovimar
