/*
 * Answers icon lookups from memory and hands misses to one background thread, which checks memory
 * again, then the disk cache, then the icon theme, and writes what the theme gave to disk. A key
 * stays in the pending set from the lookup until its answer is stored, so repeated lookups queue
 * one request. A key that could not be resolved goes to the failed set and is not asked for again
 * while it stays there. When the pending set empties, the ready notice is raised so that the UI
 * can look again.
 */
#include "ops/icon_service.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <thread>
#include <utility>

#include "data/sip_hash.h"
#include "platform/fs.h"
#include "platform/icon_theme.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

// A 14-byte file header followed by the 124-byte info header; the pixels start right after, at
// offset 138.
constexpr uint32_t kBmpHeaderBytes = 138;
constexpr uint32_t kBmpInfoBytes = 124;
// Icons are small; a cache file claiming more is not one of ours.
constexpr uint32_t kBmpSideLimit = 1024;

void put_u16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Lowest byte first, as BMP needs whatever the machine's own order is: 138 becomes 8A 00 00 00.
void put_u32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t get_u32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the bytes
    // already gathered. The caller has to make sure that at + 3 lies inside the bytes.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

uint16_t get_u16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IconService> service;
};

Installed& installed() {
    static Installed slot;
    return slot;
}

}  // namespace

// For 16 × 16 the pixels take 1024 bytes and the whole file 1162, which is the size stated in the
// header and the one the reader insists on.
std::string write_bmp_file(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    const uint32_t pixel_bytes = width * height * 4;
    std::string out;
    out.reserve(kBmpHeaderBytes + pixel_bytes);
    out += "BM";
    put_u32(out, kBmpHeaderBytes + pixel_bytes);
    put_u32(out, 0);
    put_u32(out, kBmpHeaderBytes);
    put_u32(out, kBmpInfoBytes);
    put_u32(out, width);
    put_u32(out, static_cast<uint32_t>(-static_cast<int32_t>(height)));  // rows top-down
    put_u16(out, 1);
    put_u16(out, 32);
    put_u32(out, 3);  // bit fields
    put_u32(out, pixel_bytes);
    out.append(16, '\0');
    // Masks for red, green, blue and alpha. Blue sits in the lowest byte, hence the swap of bytes
    // 0 and 2 in the loop below.
    put_u32(out, 0x00FF0000);
    put_u32(out, 0x0000FF00);
    put_u32(out, 0x000000FF);
    put_u32(out, 0xFF000000);
    put_u32(out, 0x73524742);  // sRGB
    out.append(64, '\0');
    for (size_t i = 0; i + 3 < rgba.size() && i < pixel_bytes; i += 4) {
        out += static_cast<char>(rgba[i + 2]);
        out += static_cast<char>(rgba[i + 1]);
        out += static_cast<char>(rgba[i]);
        out += static_cast<char>(rgba[i + 3]);
    }
    // Missing pixels are filled up with zeros, that is transparent black, so the length still
    // matches the header.
    out.resize(kBmpHeaderBytes + pixel_bytes, '\0');
    return out;
}

std::optional<IconImage> read_bmp_file(std::string_view bytes) {
    // The length test comes first because the getters read without checking bounds.
    if (bytes.size() < kBmpHeaderBytes || bytes.substr(0, 2) != "BM" ||
        get_u32(bytes, 10) != kBmpHeaderBytes || get_u32(bytes, 14) != kBmpInfoBytes ||
        get_u16(bytes, 28) != 32 || get_u32(bytes, 30) != 3) {
        return std::nullopt;
    }
    const uint32_t width = get_u32(bytes, 18);
    const int32_t signed_height = static_cast<int32_t>(get_u32(bytes, 22));
    // Bounding both sides before multiplying limits the pixels to 1024 × 1024 × 4 bytes, 4 MiB, so
    // a damaged header cannot ask for a huge buffer. A positive height would mean rows stored
    // bottom-up, which the copy below does not handle.
    if (width == 0 || width > kBmpSideLimit || signed_height >= 0 ||
        signed_height < -static_cast<int32_t>(kBmpSideLimit)) {
        return std::nullopt;
    }
    const uint32_t height = static_cast<uint32_t>(-signed_height);
    const size_t pixel_bytes = size_t{width} * height * 4;
    if (bytes.size() != kBmpHeaderBytes + pixel_bytes) return std::nullopt;
    IconImage image{width, height, std::vector<uint8_t>(pixel_bytes)};
    for (size_t i = 0; i < pixel_bytes; i += 4) {
        const size_t at = kBmpHeaderBytes + i;
        image.rgba[i] = static_cast<uint8_t>(bytes[at + 2]);
        image.rgba[i + 1] = static_cast<uint8_t>(bytes[at + 1]);
        image.rgba[i + 2] = static_cast<uint8_t>(bytes[at]);
        image.rgba[i + 3] = static_cast<uint8_t>(bytes[at + 3]);
    }
    return image;
}

// A file's type icon (`path`, `is_dir`) or, when `named`, the icon `path` names.
struct IconService::Request {
    std::string key;
    std::string path;
    bool is_dir = false;
    uint32_t size = 0;
    bool named = false;
};

// The mutex guards the queue, both flags, the count and the start of the thread.
struct IconService::Worker {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Request> queue;
    bool closed = false;
    bool held = false;
    uint64_t queued = 0;
    std::thread thread;

    // False when the queue is full or closed.
    bool try_push(Request request) {
        {
            std::lock_guard lock(mutex);
            if (closed || queue.size() >= kIconQueueLimit) return false;
            queue.push_back(std::move(request));
            queued += 1;
        }
        ready.notify_one();
        return true;
    }

    std::optional<Request> pop() {
        std::unique_lock lock(mutex);
        // Closing wins over both a hold and waiting requests: what is still queued is dropped, and
        // a held worker can still be stopped.
        ready.wait(lock, [&] { return closed || (!held && !queue.empty()); });
        if (closed) return std::nullopt;
        Request request = std::move(queue.front());
        queue.pop_front();
        return request;
    }
};

IconService::IconService(std::shared_ptr<const IconThemeResolver> theme, IconDecoder decode,
                         std::string cache_folder)
    : theme_(std::move(theme)),
      decode_(std::move(decode)),
      cache_folder_(std::move(cache_folder)),
      worker_(std::make_unique<Worker>()) {}

IconService::~IconService() { stop(); }

void IconService::hold() {
    std::lock_guard lock(worker_->mutex);
    worker_->held = true;
}

void IconService::release() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->held = false;
    }
    worker_->ready.notify_all();
}

void IconService::stop() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->closed = true;
    }
    worker_->ready.notify_all();
    // Joined without the mutex, which the worker needs in order to see `closed` in pop. A second
    // call finds nothing to join, so the destructor may follow an explicit stop.
    if (worker_->thread.joinable()) worker_->thread.join();
}

std::string IconService::icon_disk_cache_path(const std::string& key) const {
    std::string bytes = key;
    bytes += '\xFF';
    // At most 16 hex digits, ".bmp" and the final NUL: 21 bytes.
    char name[24];
    std::snprintf(name, sizeof name, "%llx.bmp",
                  static_cast<unsigned long long>(sip_hash_13(bytes)));
    return PathRules::join(cache_folder_, name);
}

std::shared_ptr<const IconImage> IconService::shell_icon(const std::string& path, bool is_dir,
                                                         uint32_t size) {
    return lookup({shell_icon_key(path, is_dir, size), path, is_dir, size, false});
}

std::shared_ptr<const IconImage> IconService::named_icon(const std::string& name, uint32_t size) {
    if (name.empty()) return nullptr;
    return lookup({"name:" + std::to_string(size) + ":" + name, name, false, size, true});
}

std::shared_ptr<const IconImage> IconService::lookup(Request request) {
    const std::string key = request.key;
    if (std::shared_ptr<const IconImage> known = memory_.get(key)) return known;
    // Inserting into the pending set is the claim on a key: a lookup that finds it already there
    // leaves the work to the earlier request.
    if (failed_.contains(key) || !pending_.insert(key)) return nullptr;
    {
        std::lock_guard lock(worker_->mutex);
        // The thread starts with the first miss, under the mutex so that two lookups cannot both
        // start it, and not at all once the service is closed.
        if (!worker_->thread.joinable() && !worker_->closed) {
            worker_->thread = spawn_named_thread("shell-icons", [this] {
                while (std::optional<Request> next = worker_->pop()) answer(*next);
            });
        }
    }
    // A refused request gives up its claim; otherwise the key would stay pending and later lookups
    // would never queue it.
    if (!worker_->try_push(std::move(request))) pending_.erase(key);
    return nullptr;
}

void IconService::answer(const Request& request) {
    const std::string& key = request.key;
    // Memory is checked again because an earlier request may have stored the icon between this
    // lookup's miss and its claim.
    if (!memory_.contains(key) && !load_cached_shell_icon(key)) {
        if (std::optional<IconImage> icon = resolve(request)) {
            keep_on_disk(key, *icon);
            memory_.insert(key, std::move(*icon));
        } else {
            // Forgetting all failures at once keeps the set bounded; those keys are simply tried
            // again when next looked up.
            if (failed_.size() > kShellIconMemoryLimit) failed_.clear();
            failed_.insert(key);
        }
    }
    // Released after the result is stored: released earlier, the key would look unknown to a
    // lookup in between and be queued a second time.
    pending_.erase(key);
    if (pending_.empty()) raise_shell_icons_ready();
}

std::optional<IconImage> IconService::resolve(const Request& request) const {
    if (!request.named) return type_icon(request.path, request.is_dir, request.size);
    if (!theme_) return std::nullopt;
    const std::optional<std::string> file = theme_->find(request.path, static_cast<int>(request.size));
    if (!file) return std::nullopt;
    return decode(*file, request.size);
}

void IconService::keep_on_disk(const std::string& key, const IconImage& image) {
    // The disk cache only saves work on the next start: its failures cost nothing else.
    if (create_dirs(cache_folder_)) {
        (void)atomic_write(icon_disk_cache_path(key),
                           write_bmp_file(image.width, image.height, image.rgba), 0644);
    }
}

std::shared_ptr<const IconImage> IconService::load_cached_shell_icon(const std::string& key) {
    // The 8 MiB limit leaves room for the largest image the reader accepts, 4 MiB of pixels plus
    // the header.
    const Result<std::string> bytes = read_whole_file(icon_disk_cache_path(key), 8u << 20);
    if (!bytes) return nullptr;
    std::optional<IconImage> image = read_bmp_file(bytes.value());
    if (!image) return nullptr;
    memory_.insert(key, std::move(*image));
    return memory_.get(key);
}

std::optional<IconImage> IconService::decode(const std::string& file, uint32_t size) const {
    if (!decode_) return std::nullopt;
    std::optional<IconImage> image = decode_(file, size);
    // The decoder is supplied from outside, so its buffer is matched against its stated size
    // before the caches rely on it; 32 × 32 needs 4096 bytes.
    if (!image || image->width == 0 ||
        image->rgba.size() != size_t{image->width} * image->height * 4) {
        return std::nullopt;
    }
    return image;
}

std::optional<IconImage> IconService::type_icon(const std::string& path, bool is_dir,
                                                uint32_t size) const {
    if (!theme_) return std::nullopt;
    const std::optional<std::string> file =
        theme_->find_first(icon_names_for_path(path, is_dir), static_cast<int>(size));
    if (!file) return std::nullopt;
    return decode(*file, size);
}

std::optional<IconImage> IconService::fetch_shell_icon(const std::string& path, bool is_dir,
                                                       uint32_t size) {
    // Works on the calling thread and leaves the memory, pending and failed sets untouched.
    std::optional<IconImage> image = type_icon(path, is_dir, size);
    if (image) keep_on_disk(shell_icon_key(path, is_dir, size), *image);
    return image;
}

uint64_t IconService::requests_queued() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->queued;
}

ShellIconService pane_icon_port(const std::shared_ptr<IconService>& service) {
    // The captured shared_ptr keeps the service alive, and with it the memory cache that the plain
    // pointer refers to.
    return {&service->memory(), [service](const std::string& path, bool is_dir, uint32_t size) {
                return service->shell_icon(path, is_dir, size);
            }};
}

void install_icon_service(std::shared_ptr<IconService> service) {
    // Declared before the lock so that it is destroyed after the unlock. Dropping the last
    // reference joins the worker, and that wait must not block other callers of the slot.
    std::shared_ptr<IconService> old;
    std::lock_guard lock(installed().mutex);
    old = std::exchange(installed().service, std::move(service));
}

std::shared_ptr<IconService> icon_service() {
    std::lock_guard lock(installed().mutex);
    return installed().service;
}

}  // namespace tovimar
