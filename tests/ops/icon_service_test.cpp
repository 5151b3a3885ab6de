/*
 * Checks how icons are turned into BMP bytes and back, and how IconService answers icon requests.
 * A request that misses returns null at once and goes to a queue; a worker finds the file through
 * the theme, decodes it, and fills both the disk cache and memory, after which the same request
 * succeeds. The tests wait on two signs of progress, the size of the memory cache and the
 * process-wide ready counter. A fake decoder that can block or refuse stands in for real decoding,
 * which lets a test fix the order in which requests and answers happen.
 */
#include "ops/icon_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/fs.h"
#include "platform/icon_theme.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// Polls `done` until it holds or ten seconds pass (a loaded machine may be slow; nothing here
// depends on how fast the worker is).
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds within = std::chrono::seconds(10)) {
    // The steady clock keeps the deadline unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A decoder that answers a solid square of the asked size, coloured by the file's name length,
// and can be held closed.
class FakeDecoder {
public:
    // The callable keeps a raw pointer to this object, so the FakeDecoder has to outlive any
    // service that uses it. The tests get that by declaring the service after the fixture, which
    // destroys it first.
    IconDecoder decoder() {
        return [this](const std::string& file, uint32_t size) -> std::optional<IconImage> {
            std::unique_lock lock(mutex_);
            // A held call sleeps here and gives up the mutex, so release(), refuse() and calls()
            // can still run meanwhile.
            open_.wait(lock, [&] { return !held_; });
            // Recorded after the wait and before the refusal, so calls() leaves out a call that is
            // still held but counts one that was refused.
            files_.push_back(file);
            if (refuse_) return std::nullopt;
            // Four bytes per pixel: a 16 px icon takes 16 * 16 * 4 = 1024 bytes. Widening to
            // size_t first keeps the product out of 32-bit arithmetic.
            IconImage image{size, size, std::vector<uint8_t>(size_t{size} * size * 4, 0)};
            for (size_t i = 0; i < image.rgba.size(); i += 4) {
                // The red byte keeps only the length modulo 256, so a path of 300 characters gives
                // 44; expectations need the same cast.
                image.rgba[i] = static_cast<uint8_t>(file.size());
                image.rgba[i + 3] = 255;
            }
            return image;
        };
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        open_.notify_all();
    }
    void refuse() {
        std::lock_guard lock(mutex_);
        refuse_ = true;
    }
    size_t calls() {
        std::lock_guard lock(mutex_);
        return files_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool held_ = false;
    bool refuse_ = false;
    std::vector<std::string> files_;
};

// A temporary theme "T", a fake decoder and a cache folder, from which service() can build several
// services in turn. Member order matters: the initialiser of cache reads dir, so dir has to be
// declared first.
struct ServiceFixture {
    TempDir dir;
    std::shared_ptr<IconThemeResolver> theme;
    FakeDecoder decoder;
    std::string cache = dir / "Data/cache/icons";

    ServiceFixture() {
        dir.write("icons/T/index.theme",
                  "[Icon Theme]\nDirectories=16/m,32/m,16/p\n[16/m]\nSize=16\nType=Fixed\n"
                  "[32/m]\nSize=32\nType=Fixed\n[16/p]\nSize=16\nType=Fixed\n");
        // One byte of content is enough, since the fake decoder looks only at the path. The
        // generic text icon and the folder icon exist at 16 px only, while text-plain exists at
        // both sizes.
        for (const char* file : {"16/m/text-plain.png", "32/m/text-plain.png",
                                 "16/m/text-x-generic.png", "16/p/folder.png"}) {
            dir.write(std::string("icons/T/") + file, "x");
        }
        theme = std::make_shared<IconThemeResolver>("T", std::vector<std::string>{dir / "icons"},
                                                    dir / "pixmaps");
    }

    // Each call builds a new service over the same theme, decoder and cache folder, so a second
    // one starts with whatever the first left on disk.
    std::unique_ptr<IconService> service() {
        return std::make_unique<IconService>(theme, decoder.decoder(), cache);
    }
};

std::string hex_bytes(std::string_view bytes) {
    std::string out;
    char pair[4];
    // Reading each byte as unsigned char keeps values of 0x80 and above from being sign-extended,
    // which would print ffffff8a instead of 8a.
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

TEST(IconBmp, BytesOfATwoByOneImage) {
    // Input is RGBA. Two pixels take 8 bytes, so the file is 138 + 8 = 146 bytes, and the first
    // pixel 1, 2, 3, 4 is stored as 03 02 01 04.
    const std::string bmp = write_bmp_file(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::string header =
        "424d"  // BM
        "92000000"
        "00000000"
        "8a000000"
        "7c000000"  // 146 bytes, pixels at 138, header 124
        "02000000"
        "ffffffff"
        "0100"
        "2000"
        "03000000"
        "08000000"  // 2 x -1, 32 bpp, bit fields
        "00000000000000000000000000000000"
        "0000ff00"
        "00ff0000"
        "ff000000"
        "000000ff"
        "42475273";  // masks, sRGB
    ASSERT_EQ(bmp.size(), 146u);
    EXPECT_EQ(hex_bytes(bmp.substr(0, 74)), header);
    // The rest of the 124-byte header, from byte 74 up to the pixels at 138, has to be zero.
    EXPECT_EQ(bmp.substr(74, 64), std::string(64, '\0'));
    EXPECT_EQ(hex_bytes(bmp.substr(138)), "0302010407060508");  // BGRA

    const std::optional<IconImage> back = read_bmp_file(bmp);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2u);
    EXPECT_EQ(back->height, 1u);
    EXPECT_EQ(back->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // One byte short of the full pixel data has to be refused rather than read as a smaller image.
    EXPECT_FALSE(read_bmp_file(bmp.substr(0, 145)));
    EXPECT_FALSE(read_bmp_file("BM"));
    std::string bottom_up = bmp;
    // Bytes 22 to 25 hold the height, little-endian. Changing it from -1 to 1 marks the rows as
    // stored bottom-up, which the reader does not accept.
    bottom_up[22] = 1, bottom_up[23] = bottom_up[24] = bottom_up[25] = 0;
    EXPECT_FALSE(read_bmp_file(bottom_up));
}

TEST(IconService, AMissIsAnsweredByTheWorkerThenServedFromMemory) {
    ServiceFixture f;
    auto service = f.service();
    const std::string path = f.dir / "gone/notes.txt";  // never existed: typed by its name
    // The counter is shared by all services in the process, so it is compared with a value read
    // before the request, not with a fixed number.
    const uint64_t before = shell_icons_ready_count();
    EXPECT_EQ(service->shell_icon(path, false, 16), nullptr);
    ASSERT_TRUE(eventually([&] { return shell_icons_ready_count() > before; }));
    const auto icon = service->shell_icon(path, false, 16);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 16u);
    EXPECT_EQ(service->requests_queued(), 1u);
    // The same path at 32 px is another key and another cache file; a folder takes "folder".
    EXPECT_EQ(service->shell_icon(path, false, 32), nullptr);
    EXPECT_EQ(service->shell_icon(f.dir.path(), true, 16), nullptr);
    // Three entries: the path at 16 px, the same path at 32 px, and the folder. The checks below
    // also rely on a cache file being on disk by the time memory holds its icon.
    ASSERT_TRUE(eventually([&] { return service->memory().size() == 3; }));
    const std::string small = service->icon_disk_cache_path(shell_icon_key(path, false, 16));
    const std::string large = service->icon_disk_cache_path(shell_icon_key(path, false, 32));
    EXPECT_NE(small, large);
    EXPECT_TRUE(path_exists_no_follow(small));
    EXPECT_TRUE(path_exists_no_follow(large));
    EXPECT_EQ(service->shell_icon(path, false, 32)->width, 32u);
    // Paths differing in case are different files on Linux: different keys.
    EXPECT_NE(service->icon_disk_cache_path(shell_icon_key("/a/B.txt", false, 16)),
              service->icon_disk_cache_path(shell_icon_key("/a/b.txt", false, 16)));
}

TEST(IconService, AHeldWorkerAnswersOnlyOnceReleased) {
    ServiceFixture f;
    auto service = f.service();
    // Holds the worker itself, before any request exists, so that nothing can be answered early.
    service->hold();
    const std::string path = f.dir / "held/notes.txt";
    EXPECT_EQ(service->shell_icon(path, false, 16), nullptr);
    EXPECT_EQ(service->requests_queued(), 1u);
    // A passing run spends the full 200 ms here, because the condition is expected to stay false.
    EXPECT_FALSE(eventually([&] { return service->memory().size() > 0; },
                            std::chrono::milliseconds(200)));
    service->release();
    ASSERT_TRUE(eventually([&] { return service->memory().size() == 1; }));
    EXPECT_TRUE(service->shell_icon(path, false, 16));
}

TEST(IconService, AnApplicationsNamedIconComesFromTheThemeOrItsOwnFile) {
    ServiceFixture f;
    f.dir.write("icons/T/16/p/fake-editor.png", "x");
    const std::string own_file = f.dir.write("apps/viewer.png", "x");
    auto service = f.service();
    EXPECT_EQ(service->named_icon("fake-editor", 16), nullptr);  // asked of the worker
    EXPECT_EQ(service->named_icon(own_file, 16), nullptr);
    EXPECT_EQ(service->named_icon("no-such-icon", 16), nullptr);
    EXPECT_EQ(service->named_icon("", 16), nullptr);  // no Icon=: nothing asked
    // Two, not three: the name found nowhere in the theme leaves no entry in memory.
    ASSERT_TRUE(eventually([&] { return service->memory().size() == 2; }));
    const auto themed = service->named_icon("fake-editor", 16);
    const auto own = service->named_icon(own_file, 16);
    ASSERT_TRUE(themed && own);
    // The fake decoder colours by the length of the file it was given.
    EXPECT_EQ(themed->rgba[0], static_cast<uint8_t>((f.dir / "icons/T/16/p/fake-editor.png").size()));
    EXPECT_EQ(own->rgba[0], static_cast<uint8_t>(own_file.size()));
    // The theme name, the file path and the unknown name were queued. The empty name was not, and
    // the two repeated calls were answered from memory.
    EXPECT_EQ(service->requests_queued(), 3u);
    // A name is not a path: the text file named like it keeps its own key.
    EXPECT_EQ(service->shell_icon("fake-editor", false, 16), nullptr);
    EXPECT_EQ(service->named_icon("no-such-icon", 16), nullptr);  // failed: not asked again
    ASSERT_TRUE(eventually([&] { return service->requests_queued() == 4u; }));
}

TEST(IconService, TheCounterRisesOncePerDrainedBatch) {
    ServiceFixture f;
    auto service = f.service();
    // With the decoder blocked, the worker cannot finish the first request before the others are
    // queued, so all three drain as one batch. Without this the counter could rise more than once.
    f.decoder.hold();
    const uint64_t before = shell_icons_ready_count();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        EXPECT_EQ(service->shell_icon(f.dir / name, false, 16), nullptr);
    }
    // Asked again while pending: nothing new is queued.
    EXPECT_EQ(service->shell_icon(f.dir / "a.txt", false, 16), nullptr);
    EXPECT_EQ(service->requests_queued(), 3u);
    f.decoder.release();
    ASSERT_TRUE(eventually([&] { return service->memory().size() == 3; }));
    // Waited for separately, since a full memory cache does not show that the counter has already
    // moved.
    ASSERT_TRUE(eventually([&] { return shell_icons_ready_count() == before + 1; }));
    EXPECT_EQ(shell_icons_ready_count(), before + 1);
}

TEST(IconService, TheDiskCacheServesTheNextStartAndComesBackWhenRemoved) {
    ServiceFixture f;
    const std::string path = f.dir / "report.txt";
    const std::string key = shell_icon_key(path, false, 16);
    {
        auto first = f.service();
        first->shell_icon(path, false, 16);
        ASSERT_TRUE(eventually([&] { return first->memory().contains(key); }));
    }
    // The inner scope destroyed the first service and its memory, so whatever the second one finds
    // without another decode must come from disk.
    ASSERT_EQ(f.decoder.calls(), 1u);
    auto second = f.service();
    const auto cached = second->load_cached_shell_icon(key);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->width, 16u);
    EXPECT_TRUE(second->memory().contains(key));
    EXPECT_EQ(f.decoder.calls(), 1u);

    // Removes the cache folder itself, so the next write has to create it again.
    std::filesystem::remove_all(f.cache);
    const std::string other = f.dir / "other.txt";
    second->shell_icon(other, false, 16);
    ASSERT_TRUE(
        eventually([&] { return second->memory().contains(shell_icon_key(other, false, 16)); }));
    EXPECT_TRUE(
        path_exists_no_follow(second->icon_disk_cache_path(shell_icon_key(other, false, 16))));
    // Icons already in memory stay.
    EXPECT_TRUE(second->memory().contains(key));
}

TEST(IconService, FailuresAreNotAskedAgainAndAFullQueueDrops) {
    ServiceFixture f;
    auto service = f.service();
    f.decoder.refuse();
    const std::string path = f.dir / "x.txt";
    const uint64_t before = shell_icons_ready_count();
    service->shell_icon(path, false, 16);
    // The counter rises for a batch that produced no icon too, which is how a caller learns that
    // the wait is over.
    ASSERT_TRUE(eventually([&] { return shell_icons_ready_count() > before; }));
    EXPECT_EQ(service->shell_icon(path, false, 16), nullptr);
    EXPECT_EQ(service->requests_queued(), 1u);
    EXPECT_EQ(service->memory().size(), 0u);

    auto busy = f.service();
    // Blocks the worker inside its first decode so the queue can fill up.
    f.decoder.hold();
    // The count has to stay above kIconQueueLimit + 1. Otherwise 599.txt would be accepted here
    // and the last check, which needs it to have been dropped, would fail.
    for (int i = 0; i < 600; ++i) busy->shell_icon(f.dir / (std::to_string(i) + ".txt"), false, 16);
    // The worker may hold one taken request besides the full queue.
    EXPECT_GE(busy->requests_queued(), kIconQueueLimit);
    EXPECT_LE(busy->requests_queued(), kIconQueueLimit + 1);
    // Read before the release. Read afterwards, it might already include the rise, and the wait
    // below would then run out.
    const uint64_t drained = shell_icons_ready_count();
    f.decoder.release();
    ASSERT_TRUE(eventually([&] { return shell_icons_ready_count() > drained; }));
    // A dropped request is not left pending: asking again queues it.
    const uint64_t queued = busy->requests_queued();
    busy->shell_icon(f.dir / "599.txt", false, 16);
    EXPECT_EQ(busy->requests_queued(), queued + 1);
}

}  // namespace
}  // namespace tovimar
