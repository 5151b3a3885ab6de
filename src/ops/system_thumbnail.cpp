/*
 * Finds or makes a PNG for a file and returns its path. A request is looked up by path and
 * modification second: a finished answer returns at once, a running job is joined, and otherwise a
 * detached thread makes the image, encodes it and writes it to the cache folder. The two maps
 * behind one mutex are shared by callers and workers, and waiting happens outside that lock. The
 * PNG encoder stores pixels without compressing them and uses zlib only for checksums.
 */
#include "ops/system_thumbnail.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>

#include "data/data_paths.h"
#include "data/sip_hash.h"
#include "data/translation.h"
#include "ops/icon_service.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "platform/thumbnails.h"
#include "platform/xdg_apps.h"

namespace tovimar {
namespace {

constexpr uint32_t kThumbnailSize = 512;
constexpr size_t kThumbnailMemoryLimit = 8192;

void put_be32(std::string& out, uint32_t value) {
    // PNG wants the highest byte first: 512 becomes 00 00 02 00.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, std::string_view data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    // The length field counts the data alone, while the checksum covers type and data, so its
    // range starts after the length.
    const size_t start = out.size();
    out += type;
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    put_be32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

std::optional<int64_t> modified_second(const struct stat& st) {
    // A time before 1970 counts as unknown.
    if (st.st_mtim.tv_sec < 0) return std::nullopt;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
}

// A fresh empty file for a thumbnailer to write, removed when dropped.
class ScratchPng {
public:
    ScratchPng() {
        const char* tmp = std::getenv("TMPDIR");
        // A relative or empty TMPDIR is ignored in favour of /tmp.
        std::string pattern =
            std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/tovimar-thumb-XXXXXX.png";
        // The 4 is the length of ".png", which mkstemps leaves untouched while it fills in the
        // X's. On failure the path stays empty, and users of this class must test for that.
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~ScratchPng() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    // A copy would unlink the same file a second time, perhaps while the other is still using it.
    ScratchPng(const ScratchPng&) = delete;
    ScratchPng& operator=(const ScratchPng&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::optional<IconImage> thumbnail_of_content(const IconService& service, const std::string& path,
                                              const struct stat& st, uint32_t size) {
    // The sources are tried in turn, and one that cannot be decoded just leads to the next. The
    // shared cache needs a modification time, so it is skipped without one.
    if (const std::optional<int64_t> mtime = modified_second(st)) {
        if (const auto shared = shared_thumbnail_file(path, *mtime)) {
            if (auto image = service.decode(*shared, size)) return image;
        }
    }
    const std::string mime = mime_type_of_file(path);
    if (mime.rfind("image/", 0) == 0) {
        if (auto image = service.decode(path, size)) return image;
    }
    ScratchPng scratch;
    if (!scratch.path().empty() &&
        run_thumbnailer(path, mime, static_cast<int>(size), scratch.path(), kThumbnailBudget)) {
        // The decoded image is held in memory, so the scratch file may vanish on return.
        if (auto image = service.decode(scratch.path(), size)) return image;
    }
    return std::nullopt;
}

// Answers by "{path}|{mtime}", and the jobs still running by the same key.
struct ThumbnailMemory {
    std::mutex mutex;
    std::map<std::string, std::string> done;
    std::map<std::string, std::shared_future<Result<std::string>>> running;
};

ThumbnailMemory& memory() {
    static ThumbnailMemory* instance = new ThumbnailMemory;  // workers may outlive main
    return *instance;
}

Result<std::string> make_thumbnail(const std::string& path, std::optional<int64_t> mtime) {
    std::optional<IconImage> image =
        shell_thumbnail_bitmap(path, kThumbnailSize, kThumbnailBiggerOk);
    if (!image) return Error{"shell thumbnail failed"};
    const std::string folder = data_cache_path("thumbs");
    if (Status made = create_dirs(folder); !made) {
        return Error{tr_named("mkdir thumbs: {e}", {{"e", made.error().message}})};
    }
    const std::string file = thumbnail_cache_path(path, mtime);
    if (Status written =
            atomic_write(file, write_png_file(image->width, image->height, image->rgba), 0644);
        !written) {
        return Error{tr_named("write PNG: {e}", {{"e", written.error().message}})};
    }
    return file;
}

}  // namespace

std::string write_png_file(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
    std::string raw;
    raw.reserve((size_t{width} * 4 + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Each row starts with filter type 0, meaning unfiltered bytes; a row 2 pixels wide thus
        // takes 9 bytes.
        raw += '\0';
        const size_t row = size_t{y} * width * 4;
        for (size_t x = 0; x < size_t{width} * 4; ++x) {
            // A buffer shorter than the dimensions promise is filled up with transparent black,
            // never read past its end.
            raw += static_cast<char>(row + x < rgba.size() ? rgba[row + x] : 0);
        }
    }
    std::string zlib_stream = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, because even an image without rows needs a final block.
    do {
        // A stored block has a 16-bit length. A 512 × 512 image gives 1,049,088 raw bytes: 16 full
        // blocks and a last one of 528.
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        zlib_stream += static_cast<char>(last ? 1 : 0);
        // The length and its complement go lowest byte first, unlike PNG's own numbers: 528 is
        // written 10 02 EF FD.
        zlib_stream += static_cast<char>(length & 0xFF);
        zlib_stream += static_cast<char>(length >> 8);
        zlib_stream += static_cast<char>(~length & 0xFF);
        zlib_stream += static_cast<char>((~length >> 8) & 0xFF);
        zlib_stream.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // The zlib stream ends with a checksum of the raw bytes, not of the blocks around them.
    put_be32(zlib_stream,
             static_cast<uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(raw.data()),
                                           static_cast<uInt>(raw.size()))));

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put_be32(header, width);
    put_be32(header, height);
    // The explicit length is needed because the text holds zero bytes, at which a plain conversion
    // would stop.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", zlib_stream);
    put_chunk(png, "IEND", {});
    return png;
}

std::optional<IconImage> shell_thumbnail_bitmap(const std::string& path, uint32_t size,
                                                uint32_t flags) {
    const std::shared_ptr<const IconService> service = icon_service();
    if (!service) return std::nullopt;
    struct stat st {};
    // A missing path is no error here: it skips the content and still gets a type icon, as a
    // non-folder.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && (flags & kThumbnailIconOnly) == 0) {
        if (auto image = thumbnail_of_content(*service, path, st, size)) return image;
    }
    return service->type_icon(path, exists && S_ISDIR(st.st_mode), size);
}

std::string thumbnail_cache_path(const std::string& path, std::optional<int64_t> mtime) {
    std::string bytes = path;
    // The byte 0xFF cannot occur in UTF-8 text, so it marks clearly where such a path ends and the
    // time begins.
    bytes += '\xFF';
    if (mtime) {
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>((*mtime >> (8 * i)) & 0xFF);
    }
    // At most 16 hex digits, ".png" and the closing zero make 21 characters.
    char name[24];
    std::snprintf(name, sizeof name, "%llx.png",
                  static_cast<unsigned long long>(sip_hash_13(bytes)));
    return PathRules::join(data_cache_path("thumbs"), name);
}

Result<std::string> system_thumbnail_png(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Error{"not a file"};
    const std::optional<int64_t> mtime = modified_second(st);
    const std::string key = path + "|" + std::to_string(mtime.value_or(0));

    ThumbnailMemory& known = memory();
    std::shared_future<Result<std::string>> answer;
    {
        std::lock_guard lock(known.mutex);
        if (const auto done = known.done.find(key); done != known.done.end()) return done->second;
        if (const auto running = known.running.find(key); running != known.running.end()) {
            answer = running->second;
        } else {
            auto job = std::make_shared<std::promise<Result<std::string>>>();
            answer = job->get_future().share();
            // Entered before the thread starts and under the lock, so a second caller for the same
            // key joins this job.
            known.running.emplace(key, answer);
            spawn_named_thread("shell-thumbnail", [job, path, mtime, key] {
                Result<std::string> made = make_thumbnail(path, mtime);
                ThumbnailMemory& shared = memory();
                {
                    std::lock_guard inner(shared.mutex);
                    // Leaving one map and entering the other happen under one lock, so no caller
                    // can miss a finished thumbnail in between. Failures are not remembered, and
                    // the next request tries again.
                    shared.running.erase(key);
                    if (made) {
                        // Forgets only the remembered paths; the PNG files stay on disk.
                        if (shared.done.size() >= kThumbnailMemoryLimit) shared.done.clear();
                        shared.done[key] = made.value();
                    }
                }
                // Set after the lock is released, and last, because the result is moved away here.
                job->set_value(std::move(made));
            }).detach();
        }
    }
    // Giving up does not stop the job: it still records its answer, which a later call can pick
    // up.
    if (answer.wait_for(kThumbnailBudget) != std::future_status::ready) {
        return Error{"thumbnail timed out"};
    }
    return answer.get();
}

}  // namespace tovimar
