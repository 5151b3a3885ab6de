// Hostile archives extracted into a small tmpfs: each is refused or stopped with its text, a
// sentinel folder beside the destination is never touched, and a stopped archive leaves nothing.

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ops/extract_archive.h"
#include "ops/extract_child.h"
#include "platform/fs.h"
#include "support/built_programs.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

// A tmpfs of 64 MiB mounted over a temporary folder, so that a full disk can be reached quickly
// and without harm to the real one. Mounting needs root; without it, or when the mount fails,
// mounted() is false and the tests skip.
class SmallVolume {
public:
    SmallVolume() {
        if (::geteuid() != 0) return;
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64m") == 0;
    }
    ~SmallVolume() {
        // Runs before the member dir_ is destroyed, so the volume is detached by the time its
        // folder is removed. MNT_DETACH also succeeds while something still holds the volume open.
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    bool mounted_ = false;
};

// Python building a tar: `entries` is a list of (name, kind, value) with kind "file" (content),
// "big" (that many zero bytes), "symlink"/"hardlink" (target) or "lie" (10 bytes declared as that
// many).
const char* const kMakeTar = R"(
import io, sys, tarfile
class Zeros(io.RawIOBase):
    def __init__(self, n): self.left = n
    def readable(self): return True
    def readinto(self, b):
        n = min(len(b), self.left); b[:n] = bytes(n); self.left -= n; return n
out, mode, spec = sys.argv[1], sys.argv[2], sys.argv[3:]
with tarfile.open(out, mode, **({'compresslevel': 1} if mode == 'w:gz' else {})) as t:
    for i in range(0, len(spec), 3):
        name, kind, value = spec[i:i + 3]
        info = tarfile.TarInfo(name)
        if kind == 'file':
            data = value.encode(); info.size = len(data); t.addfile(info, io.BytesIO(data))
        elif kind == 'big':
            info.size = int(value); t.addfile(info, io.BufferedReader(Zeros(info.size)))

        elif kind in ('symlink', 'hardlink'):
            info.type = tarfile.SYMTYPE if kind == 'symlink' else tarfile.LNKTYPE
            info.linkname = value; t.addfile(info)
        elif kind == 'lie':
            info.size = int(value); t.fileobj.write(info.tobuf(t.format, t.encoding, t.errors))
            t.fileobj.write(b'0123456789')
            t.offset += 512 + 10
)";

// One row of the table: what to pack, in which formats to try it, and how it must end. `name`
// becomes part of file names and of the test's name.
struct HostileCase {
    const char* name;
    std::vector<std::string> spec;  // triples for kMakeTar
    std::vector<std::string> formats;
    std::string text;      // contained in the failure
    bool stopped = false;  // the archive ended: nothing of it is left
};

// The sentinel's path inside the volume, for the cases that aim at it.
constexpr const char* kSentinel = "@sentinel";

// Where a single entry is refused, ok.txt comes after it and must still be extracted. Where the
// archive is stopped, ok.txt comes first and must be gone again. The declared 3221225472 bytes (3
// GiB) exceed the volume at once, while 31457280 (30 MiB) fit into its 64 MiB, so that case fails
// on the missing data and not on space.
const HostileCase kCases[] = {
    {"dotdot", {"../x", "file", "bad", "ok.txt", "file", "ok"}, {"tar.gz", "zip", "7z"},
     "archive entry path is unsafe: ../x"},
    {"absolute", {"@sentinel/abs", "file", "bad", "ok.txt", "file", "ok"},
     {"tar.gz", "zip", "7z"}, "archive entry path is unsafe: @sentinel/abs"},
    {"link_then_through_it",
     {"l", "symlink", "@sentinel", "l/keep.txt", "file", "pwned", "ok.txt", "file", "ok"},
     {"tar.gz", "zip", "7z"}, "link points outside the destination: l"},
    {"relative_link_out", {"l", "symlink", "../../x", "ok.txt", "file", "ok"},
     {"tar.gz", "zip", "7z"}, "link points outside the destination: l"},
    {"hardlink_out", {"h", "hardlink", "@sentinel/keep.txt", "ok.txt", "file", "ok"}, {"tar.gz"},
     "link points outside the destination: h"},
    {"declared_3_GiB", {"ok.txt", "file", "ok", "lie.bin", "lie", "3221225472"}, {"tar.gz"},
     "not enough free space: 3.0 GB needed", true},
    {"declared_30_MiB", {"ok.txt", "file", "ok", "lie.bin", "lie", "31457280"}, {"tar.gz"},
     "lie.bin: ", true},
    {"one_GiB_of_zeros", {"ok.txt", "file", "ok", "zeros.bin", "big", "1073741824"},
     {"tar.gz", "zip"}, "not enough free space: 1.0 GB needed", true},
};

std::string with_sentinel(std::string text, const std::string& sentinel) {
    // The search starts from the beginning after each replacement, so `sentinel` must not contain
    // the marker "@sentinel" itself, or the loop would not end.
    for (size_t at = text.find(kSentinel); at != std::string::npos; at = text.find(kSentinel))
        text.replace(at, std::string_view(kSentinel).size(), sentinel);
    return text;
}

class HostileArchiveCase : public ::testing::TestWithParam<HostileCase> {};

// Each format is extracted into the same volume, beside a sentinel folder that some of the entries
// aim at. Afterwards the error text, the sentinel and the volume's full listing are checked, so a
// file that lands in the wrong place shows up even when the text is right.
TEST_P(HostileArchiveCase, RefusedOrStoppedAndNothingOutside) {
    const HostileCase& c = GetParam();
    SmallVolume volume;
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (!testing::have_program("bsdtar")) GTEST_SKIP() << "bsdtar is not installed";
    const TempDir& base = volume.dir();
    const std::string sentinel = base / "sentinel";
    const std::string keep = base.write("sentinel/keep.txt", "untouched");
    // The archives are kept outside the volume: they take none of its 64 MiB and do not appear in
    // its listing.
    TempDir fixtures;

    const std::string tar = fixtures / (std::string(c.name) + ".tar.gz");
    std::vector<std::string> args = {tar, "w:gz"};
    // The path of the volume is known only at run time, so the marker in the table is replaced
    // here, and in the expected text below in the same way.
    for (const std::string& part : c.spec) args.push_back(with_sentinel(part, sentinel));
    ASSERT_TRUE(testing::run_python(kMakeTar, args));
    for (const std::string& format : c.formats) {
        SCOPED_TRACE(format);
        std::string archive = tar;
        if (format != "tar.gz") {
            archive = fixtures / (std::string(c.name) + "." + format);
            // "@" makes bsdtar copy the entries of an existing archive into the new format. -P
            // keeps leading slashes and ".." in the names; without it bsdtar would alter them, and
            // the hostile paths would not reach the extraction.
            ASSERT_EQ(testing::run_argv({"bsdtar", "-P", "--format",
                                         format == "zip" ? "zip" : "7zip", "-cf", archive,
                                         "@" + tar}),
                      0);
        }
        const std::string dest = base / "dest";
        Status result = extract_archive(archive, dest);
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().message.find(with_sentinel(c.text, sentinel)), std::string::npos)
            << result.error().message;
        EXPECT_EQ(read_text(keep), "untouched");
        // `find` prints the folder and then its one file, so both an added and a removed file
        // change the output.
        EXPECT_EQ(testing::capture_argv({"find", sentinel}), sentinel + "\n" + keep + "\n");
        // Lists the top of the volume, hidden names included and sorted by name. A stopped archive
        // must not leave even the destination folder.
        EXPECT_EQ(testing::capture_argv({"ls", "-A", base.path()}),
                  c.stopped ? "sentinel\n" : "dest\nsentinel\n");
        if (c.stopped) {
            EXPECT_FALSE(path_exists_no_follow(dest)) << result.error().message;
        } else {
            EXPECT_EQ(read_text(dest + "/ok.txt"), "ok");
        }
        // The next format uses the same destination: files left over would count as existing
        // targets, and their space would be missing.
        ASSERT_EQ(testing::run_argv({"rm", "-rf", dest}), 0);
    }
}

// The row's name takes the place of the default index in the test's name. GoogleTest accepts only
// letters, digits and underscores there and wants each name once, which the names in the table
// must respect.
INSTANTIATE_TEST_SUITE_P(Table, HostileArchiveCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// Both archives can be refused from their directory records alone, so the destination must not
// even be created.
TEST(HostileArchives, ZipChecksBeforeWriting) {
    SmallVolume volume;
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir fixtures;
    // Ten directory records all pointing at the same data: the overlapping-entries bomb shape.
    const std::string bomb = fixtures / "bomb.zip";
    // The slice [2:-4] strips the zlib header and checksum and leaves the raw deflate data that
    // ZIP stores. All ten directory records give the local header offset 0. Together they declare
    // 10 MiB, which fits in the volume, so the refusal comes from the overlap and not from a lack
    // of space.
    ASSERT_TRUE(testing::run_python(R"(
import struct, sys, zlib
data = zlib.compress(bytes(1 << 20), 9)[2:-4]
crc = zlib.crc32(bytes(1 << 20))
local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0, crc, len(data), 1 << 20, 1, 0) + b'a' + data
central = b''
for i in range(10):
    name = b'a%d' % i
    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0, crc, len(data),
                           1 << 20, len(name), 0, 0, 0, 0, 0, 0) + name
end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 10, 10, len(central), len(local), 0)
open(sys.argv[1], 'wb').write(local + central + end)
)",
                                    {bomb}));
    // One entry whose directory record declares 3 GiB for 10 bytes.
    const std::string liar = fixtures / "liar.zip";
    // Offset 24 of a directory record holds the uncompressed size as four little-endian bytes, and
    // 3 << 30 still fits in them. The local header keeps the true 10 bytes.
    ASSERT_TRUE(testing::run_python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('lie.bin', b'0123456789')
b = bytearray(open(sys.argv[1], 'rb').read())
at = b.find(b'PK\x01\x02'); b[at + 24:at + 28] = (3 << 30).to_bytes(4, 'little')
open(sys.argv[1], 'wb').write(b)
)",
                                    {liar}));
    // The texts are compared in full. "64.0 MB free" also shows that the first archive used up
    // nothing.
    const std::pair<std::string, std::string> cases[] = {
        {bomb, "archive is malformed (overlapping entries)"},
        {liar, "not enough free space: 3.0 GB needed, 64.0 MB free"},
    };
    for (const auto& [archive, text] : cases) {
        const std::string dest = volume.dir() / "dest";
        Status result = extract_archive(archive, dest);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, text);
        EXPECT_FALSE(path_exists_no_follow(dest));
    }
}

// Archives that expand without end, by layers of gzip: "bomb" holds a tar of 2 GiB (2048 files
// of 1 MiB of zeros, each in gzip members) in two more gzip layers, about 20 KB on disk; "deep"
// is a small tar in 30 gzip layers.
constexpr const char* kExpandingArchives = R"(import gzip, io, sys, tarfile
def gz(data): return gzip.compress(data, 9, mtime=0)
MiB = 1 << 20
zeros = gz(bytes(MiB))
def header(i):
    info = tarfile.TarInfo('f%05d' % i)
    info.size = MiB
    return info.tobuf(format=tarfile.USTAR_FORMAT)
inner = b''.join(gz(header(i)) + zeros for i in range(2048)) + gz(bytes(1024))
middle = b''.join(gz(inner[i:i + (1 << 22)]) for i in range(0, len(inner), 1 << 22))
open(sys.argv[1], 'wb').write(gz(middle))
small = io.BytesIO()
with tarfile.open(fileobj=small, mode='w') as tar:
    info = tarfile.TarInfo('a.txt')
    info.size = 2
    tar.addfile(info, io.BytesIO(b'a\n'))
deep = small.getvalue()
for _ in range(30): deep = gz(deep)
open(sys.argv[2], 'wb').write(deep)
)";

uint64_t free_bytes(const std::string& folder) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0) return 0;
    // Blocks available to ordinary users times the fragment size, widened first so that the
    // product is computed in 64 bits.
    return uint64_t{space.f_bavail} * space.f_frsize;
}

// Runs the real program as a child on two archives that grow as they are unpacked. Neither may
// leave a file or use up space on the volume, so the second case starts from the same state as the
// first.
TEST(HostileArchives, ArchivesThatExpandWithoutEndEndClearlyInTheChildAndLeaveNothing) {
    SmallVolume volume;
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir fixtures;
    const std::string bomb = fixtures / "bomb.tar.gz";
    const std::string deep = fixtures / "deep.tar.gz";
    ASSERT_TRUE(testing::run_python(kExpandingArchives, {bomb, deep}));
    const std::string disk = volume.dir().path();
    const uint64_t free_before = free_bytes(disk);
    // Each file of the first archive declares 1 MiB, which fits; it is their sum that passes 64
    // MiB, and the amounts in the text are left open. The second is turned down while it is being
    // opened, because its 30 gzip layers are more than libarchive will stack.
    const std::pair<std::string, std::string> cases[] = {
        {bomb, "not enough free space: "},
        {deep, "cannot open archive: Input requires too many filters for decoding"},
    };
    for (const auto& [archive, text] : cases) {
        SCOPED_TRACE(archive);
        Status result = extract_archive_in_child({testing::built_program_path("tovimar-app")},
                                                 archive, disk + "/dest");
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().message.starts_with(text)) << result.error().message;
        EXPECT_EQ(testing::capture_argv({"ls", "-A", disk}), "");
        // Stronger than the empty listing above: a file that was deleted but is still held open
        // has no name, yet it would keep its blocks.
        EXPECT_EQ(free_bytes(disk), free_before);
    }
}

}  // namespace
}  // namespace tovimar
