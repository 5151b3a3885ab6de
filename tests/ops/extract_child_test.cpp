/*
 * Runs extraction in a separate process and checks how each way of ending it reaches the caller: a
 * limit that is hit, a crash, a cancel, a kill from outside. All but the last test go through
 * extract_archive_in_child, which gets a program with its limits and turns the child's end into an
 * error text. A fake extractor misbehaves on demand, while crafted archives provoke the real
 * program. Where the destination is looked at after a failure, it must be absent. The last test
 * kills the child itself and then relies on the clean-up of partial copies.
 */
#include "ops/extract_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "ops/partial_copies.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "support/built_programs.h"
#include "support/scratch_volume.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

std::string built(const std::string& name) { return testing::built_program_path(name); }

// The archives are empty files, so the fake extractor can tell the cases apart by the path alone.
// The cases must therefore keep these exact names.
TEST(ExtractChild, MisbehavingCodecsEndTheChildWithAClearFailure) {
    TempDir dir;
    struct Case {
        const char* archive;
        ExtractLimits limits;
        std::string error;
    };
    // Each of the first three cases lowers one limit and leaves the others wide, so that the
    // expected limit is the one that ends the child: 256 MiB of memory, then 1 in the second
    // field, then 300 ms in the third. The last case lowers none; signal 11 is SIGSEGV on Linux.
    const Case cases[] = {
        {"allocates", {uint64_t{256} << 20, 60, std::chrono::seconds(60)},
         "archive needs more memory than allowed"},
        {"loops", {kExtractMemoryLimitBytes, 1, std::chrono::seconds(60)}, "archive took too long"},
        {"stalls", {kExtractMemoryLimitBytes, 60, std::chrono::milliseconds(300)},
         "archive took too long"},
        {"crashes", {kExtractMemoryLimitBytes, 60, std::chrono::seconds(60)},
         "extractor crashed: signal 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string archive = dir.write(c.archive, "");
        const std::string destination = dir / (std::string("out-") + c.archive);
        Status done = extract_archive_in_child({built("tovimar-fake-extractor"), c.limits}, archive,
                                               destination);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().message, c.error);
        EXPECT_FALSE(path_exists_no_follow(destination));
    }
}

// A real codec asked for more than the limit: an xz stream whose block header declares a
// 1.5 GiB dictionary, which liblzma allocates before it decodes a byte.
TEST(ExtractChild, ACodecThatNeedsMoreThanTheLimitFailsClearly) {
    TempDir dir;
    const std::string archive = dir / "big-dictionary.tar.xz";
    // The stream header takes 12 bytes, and the block header after it starts with its own size,
    // stored as (byte + 1) * 4. The dictionary size follows the filter id 0x21 and the length 1.
    // An odd value n there means 3 << (n / 2 + 11), so 37 gives 3 << 29, which is 1.5 GiB. The
    // header's CRC32 has to be computed again, or the decoder would refuse the header before it
    // allocates the dictionary.
    ASSERT_TRUE(testing::run_python(R"(import io, lzma, struct, sys, tarfile, zlib
tar = io.BytesIO()
with tarfile.open(fileobj=tar, mode='w') as t:
    info = tarfile.TarInfo('a.txt')
    info.size = 2
    t.addfile(info, io.BytesIO(b'a\n'))
xz = bytearray(lzma.compress(tar.getvalue(), format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC32,
                             filters=[{'id': lzma.FILTER_LZMA2, 'dict_size': 1 << 20}]))
size = (xz[12] + 1) * 4
header = xz[12:12 + size]
header[header.index(b'\x21\x01') + 2] = 37
header[-4:] = struct.pack('<I', zlib.crc32(bytes(header[:-4])))
xz[12:12 + size] = header
open(sys.argv[1], 'wb').write(bytes(xz))
)",
                                    {archive}));
    // No limits are given, so the defaults of ExtractChild apply.
    Status done = extract_archive_in_child({built("tovimar-app")}, archive, dir / "out");
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "archive needs more memory than allowed");
    EXPECT_FALSE(path_exists_no_follow(dir / "out"));
    // Without the limit the same archive extracts.
    ExtractLimits roomy;
    // The shift is done in 64 bits because 4 << 30 is 2^32 and does not fit in a 32-bit int. This
    // second run proves that the archive is valid and that the limit alone made the first one
    // fail.
    roomy.memory_bytes = uint64_t{4} << 30;
    ASSERT_TRUE(extract_archive_in_child({built("tovimar-app"), roomy}, archive, dir / "roomy"));
    EXPECT_EQ(read_text(dir / "roomy/a.txt"), "a\n");
}

// An ISO image whose root folder claims 1 GiB on a volume that claims 4 GiB: libarchive buffers
// a whole folder before it reads its entries, and calls what it could not allocate its own fault.
TEST(ExtractChild, AnIsoWhoseFolderNeedsMoreThanTheLimitFailsClearly) {
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    TempDir dir;
    dir.write("src/a.txt", "a\n");
    const std::string image = dir / "crafted.iso";
    ASSERT_EQ(testing::run_argv({"bsdtar", "--format", "iso9660", "-cf", image, "-C", dir / "src",
                                 "a.txt"}),
              0);
    // The volume descriptor lies in sector 16, at byte 32768, and ISO 9660 stores these numbers in
    // both byte orders, hence `both`. The volume is enlarged along with the folder, to 2097152
    // blocks of 2 KiB, so that a folder of 1 GiB still fits in it. The image file itself stays
    // small.
    ASSERT_TRUE(testing::run_python(R"(import struct, sys
image = bytearray(open(sys.argv[1], 'rb').read())
volume = 16 * 2048
assert image[volume:volume + 6] == b'\x01CD001'
both = lambda n: struct.pack('<I', n) + struct.pack('>I', n)
image[volume + 80:volume + 88] = both(2 << 20)  # blocks of 2 KiB in the volume
root = volume + 156
image[root + 10:root + 18] = both(1 << 30)  # bytes in the root folder
open(sys.argv[1], 'wb').write(bytes(image))
)",
                                    {image}));
    Status done = extract_archive_in_child({built("tovimar-app")}, image, dir / "out");
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "archive needs more memory than allowed");
    EXPECT_FALSE(path_exists_no_follow(dir / "out"));
}

TEST(ExtractChild, CancelEndsTheChild) {
    TempDir dir;
    const std::string archive = dir.write("stalls", "");
    // Written by the second thread while the extraction reads it, hence atomic.
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    Status done = extract_archive_in_child({built("tovimar-fake-extractor")}, archive, dir / "out",
                                           &cancel);
    // Joined before the first ASSERT: a failed ASSERT returns from the test, and destroying a
    // std::thread that is still joinable ends the whole program.
    canceller.join();
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "cancelled");
    EXPECT_FALSE(path_exists_no_follow(dir / "out"));
}

TEST(ExtractChild, ProgressArrivesWhileItWorksAndCancelStillEndsIt) {
    TempDir dir;
    const std::string archive = dir.write("reports", "");
    std::atomic<bool> cancel{false};
    std::vector<ExtractProgress> told;
    Status done = extract_archive_in_child(
        {built("tovimar-fake-extractor")}, archive, dir / "out", &cancel,
        [&](const ExtractProgress& progress) {
            told.push_back(progress);
            // Cancelling from inside the callback needs no timing: three reports have arrived by
            // then for certain.
            if (told.size() == 3) cancel = true;
        });
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "cancelled");
    // At least three, not exactly three, because further reports may come in before the cancel
    // takes effect.
    ASSERT_GE(told.size(), 3u);
    for (size_t i = 1; i < told.size(); ++i) {
        // Reports must move forward strictly, with no repeats. The fake extractor reports 1024
        // archive bytes per entry, so 3 entries go with 3072 bytes, which shows that both numbers
        // come from the same report.
        EXPECT_GT(told[i].entries, told[i - 1].entries);
        EXPECT_EQ(told[i].archive_bytes, told[i].entries << 10);
    }
}

TEST(ExtractChild, AKilledChildLeavesNoCutShortFileUnderItsNameAndTheNextStartRemovesItsTemp) {
    testing::TempDataDir data;
    TempDir dir;
    const std::string zip = dir / "big.zip";
    // 1024 blocks of 1 MiB make a file of 1 GiB. Zeros keep the archive small, while writing them
    // out takes long enough for the kill to land in the middle.
    ASSERT_TRUE(testing::run_python("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED,"
                                    " compresslevel=1) as z:\n"
                                    "    with z.open('big.bin', 'w', force_zip64=True) as f:\n"
                                    "        block = bytes(1 << 20)\n"
                                    "        for _ in range(1024): f.write(block)\n",
                                    {zip}));
    ASSERT_TRUE(create_dirs(dir / "out"));
    const ExtractChild child{extractor_program()};
    // Started directly and not through extract_archive_in_child, because the test needs the
    // process id, both to kill the child and to recognise its temporary file.
    Result<pid_t> pid = spawn_process({.argv = extract_child_argv(child, zip, dir / "out")});
    ASSERT_TRUE(pid) << pid.error().message;
    // Killed as soon as the file is being written.
    bool writing = false;
    // Waits at most about ten seconds (2000 tries of 5 ms). A name other than big.bin in the
    // folder means that the temporary file exists and writing has begun.
    for (int tries = 0; tries < 2000 && !writing; ++tries) {
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(dir / "out", ec)) {
            if (item.path().filename() != "big.bin") writing = true;
        }
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(*pid, SIGKILL);
    // The child is waited for before any ASSERT, so it is collected even when the test fails, and
    // it has surely ended when the clean-up below looks for files of ended processes.
    Result<int> ended = wait_process(*pid);
    ASSERT_TRUE(writing) << "the child never started writing";
    ASSERT_TRUE(ended);
    // A death by signal is reported as 128 plus its number, here 128 + 9 = 137. Any other value
    // means that the kill came too late.
    EXPECT_EQ(*ended, 128 + SIGKILL) << "the child finished before it was killed";
    EXPECT_FALSE(path_exists_no_follow(dir / "out/big.bin"));
    const std::vector<std::string> removed = remove_partial_copies_of_ended_processes();
    ASSERT_EQ(removed.size(), 1u);
    // The temporary name carries the id of the process that wrote it, which ties the removed file
    // to this child.
    EXPECT_TRUE(removed[0].starts_with(dir / "out/.tovimar-copy-" + std::to_string(*pid) + "-"))
        << removed[0];
    // `ls -A` also shows names that begin with a dot, so a leftover temporary file would appear
    // here.
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "out"}), "");
}

}  // namespace
}  // namespace tovimar
