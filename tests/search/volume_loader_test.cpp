/*
 * Checks that loading a volume's index gives the same paths as the find command, whether it reads
 * the NTFS file table or walks the mounted folders. A shared tree with awkward names, hard links
 * and a symbolic link is made first, then the sorted lists from both sides are compared. The ext4
 * and NTFS tests do this on freshly made, mounted images. For damaged tables a small editor
 * rewrites single records in a copy of the image, while the mounted original stays whole for the
 * fallback walk.
 */
#include "search/volume_loader.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/app_log.h"
#include "preview/ntfs_reader.h"
#include "support/mounted_volume_test.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// The tree holds names with spaces, a backslash, a leading dot and non-ASCII letters. "deep.txt"
// ends up with five names for one file, so an index that kept one name per file would miss four
// paths.
void fill_tree(const std::string& root) {
    for (const char* rel : {"a/b/c/deep.txt", "a/Caps File", "caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac",
                            "back\\slash", "empty/.hidden"}) {
        std::string path = root + "/" + rel;
        std::string folder = path.substr(0, path.rfind('/'));
        testing::run_argv({"mkdir", "-p", folder});
        // The path reaches the shell as $0 and is not parsed as script text, so spaces and
        // backslashes in it survive. The content is 5 bytes long, which the size check relies on.
        testing::run_argv({"sh", "-c", "printf 12345 > \"$0\"", path});
    }
    ::mkdir((root + "/empty dir").c_str(), 0755);
    ::symlink((root + "/a").c_str(), (root + "/link to a").c_str());
    // A file with four more names, one of them in another folder.
    for (const char* link : {"a/second name", "a/third name", "fourth name", "a/b/fifth name"}) {
        ::link((root + "/a/b/c/deep.txt").c_str(), (root + "/" + link).c_str());
    }
}

// "-mindepth 1" leaves out the root itself, and "-xdev" stays on one file system while still
// listing a folder that is a mount point. Paths are split at line ends, so names in the tree must
// not contain one.
std::vector<std::string> find_paths(const std::string& root) {
    std::istringstream lines(
        testing::capture_argv({"find", root, "-xdev", "-mindepth", "1", "-print"}));
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

// Starts behind the root in record 5, to match a find that leaves the root out. Records without a
// path are skipped, and sorting makes the two orders comparable.
std::vector<std::string> index_paths(const IndexedVolume& volume) {
    std::vector<std::string> out;
    for (uint32_t r = 6; r < volume.record_count(); ++r) {
        if (auto path = volume_entry_path(volume, r)) out.push_back(*path);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VolumeLoaderWalk, GivesThePathsFindGives) {
    testing::TempDir dir;
    fill_tree(dir.path());
    std::atomic<bool> cancel{false};
    auto volume = load_volume_index({dir.path(), "", false}, cancel);
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->from_file_table());
    EXPECT_EQ(index_paths(*volume), find_paths(dir.path()));
    EXPECT_EQ(volume_entry_path(*volume, 5), dir.path() + "/");
    // A volume taken for NTFS whose storage cannot be read is walked instead.
    auto fallback = load_volume_index({dir.path(), dir / "no device", true}, cancel);
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->from_file_table());
    EXPECT_EQ(index_paths(*fallback), find_paths(dir.path()));

    // Reads the records directly for what paths do not show: the size, and whether an entry is a
    // folder.
    auto records = walk_volume_records(dir.path(), cancel);
    ASSERT_TRUE(records);
    for (const MftRecord& r : *records) {
        if (r.name == "deep.txt") {
            EXPECT_EQ(r.size, 5u);
        }
        if (r.name == "link to a") {
            // The link points to a folder but must count as a plain entry, or the files of "a"
            // could appear a second time below it.
            EXPECT_FALSE(r.is_dir);
        }
        if (r.name == "empty dir") {
            EXPECT_TRUE(r.is_dir);
        }
    }
    // A flag of its own, since `cancel` has to stay false for the load that follows.
    std::atomic<bool> stop{true};
    EXPECT_EQ(walk_volume_records(dir.path(), stop).error().message, "cancelled");
    EXPECT_FALSE(load_volume_index({dir / "missing", "", false}, cancel));
}

class VolumeLoaderExt4 : public testing::MountedVolumeTest {
protected:
    VolumeLoaderExt4() : MountedVolumeTest("ext4") {}
};

TEST_F(VolumeLoaderExt4, WalkDoesNotEnterAnInnerMount) {
    auto& ext4 = fresh_volume(32 << 20);
    ASSERT_TRUE(ext4.mounted());
    const std::string m = ext4.mount_point();
    fill_tree(m);
    std::string inner = m + "/inner";
    ::mkdir(inner.c_str(), 0755);
    // Must succeed before the next step: without the inner mount, "not indexed" would be created
    // on the ext4 volume itself and belong in the index.
    ASSERT_EQ(::mount("tmpfs", inner.c_str(), "tmpfs", 0, "size=1m"), 0);
    testing::run_argv({"touch", inner + "/not indexed"});

    std::atomic<bool> cancel{false};
    auto volume = load_volume_index({m, ext4.image(), false}, cancel);
    ::umount2(inner.c_str(), MNT_DETACH);
    // Checked after the unmount, so a failed load does not leave the inner mount behind. The
    // folder "inner" stays on the ext4 volume, which is why find still lists it below.
    ASSERT_TRUE(volume);
    auto paths = index_paths(*volume);
    EXPECT_NE(std::find(paths.begin(), paths.end(), inner), paths.end());
    EXPECT_EQ(std::find(paths.begin(), paths.end(), inner + "/not indexed"), paths.end());
    EXPECT_EQ(paths, find_paths(m));
}

class VolumeLoaderNtfs : public testing::MountedVolumeTest {
protected:
    VolumeLoaderNtfs() : MountedVolumeTest("ntfs") {}
};

TEST_F(VolumeLoaderNtfs, ReadsTheFileTableFromTheSourceOrTheMount) {
    auto& ntfs = fresh_volume(16 << 20);
    ASSERT_TRUE(ntfs.mounted());
    // The tree is written through the mount, but the first load reads the image, so the sync that
    // follows has to bring the new records there first.
    fill_tree(ntfs.mount_point());
    ::sync();
    std::atomic<bool> cancel{false};
    auto read = load_volume_index({ntfs.mount_point(), ntfs.image(), true}, cancel);
    // ntfs-3g opens "$MFT" by name, so an unreadable source still gives the file table.
    auto through_mount = load_volume_index({ntfs.mount_point(), dir_ / "unreadable", true}, cancel);
    ASSERT_TRUE(read && through_mount);
    EXPECT_TRUE(read->from_file_table());
    EXPECT_TRUE(through_mount->from_file_table());
    // Every name of every file, no system file of the volume.
    EXPECT_EQ(index_paths(*read), find_paths(ntfs.mount_point()));
    EXPECT_EQ(index_paths(*through_mount), index_paths(*read));
}

// The file table of an NTFS image (contiguous, as in a fresh image), one record at a time.
class TableEditor {
public:
    // Finds the table from the boot sector: bytes per sector at 11, sectors per cluster at 13, and
    // the table's first cluster at 48. With 512-byte sectors, 8 per cluster and first cluster 4, a
    // cluster is 4096 bytes and the table starts at byte 16384.
    explicit TableEditor(const std::string& image)
        : file_(image, std::ios::in | std::ios::out | std::ios::binary) {
        std::vector<uint8_t> boot = read_at(0, 512);
        cluster_ = uint64_t(boot[11] | boot[12] << 8) * boot[13];
        uint64_t first = 0;
        std::memcpy(&first, &boot[48], 8);
        table_at_ = first * cluster_;
    }
    uint64_t cluster() const { return cluster_; }
    uint64_t table_at() const { return table_at_; }

    // Record `number` with its fixups applied; empty when it is no record.
    std::vector<uint8_t> read(uint64_t number) {
        // Takes records as 1024 bytes in two 512-byte sectors, so record 5 starts 5120 bytes into
        // the table.
        std::vector<uint8_t> record = read_at(table_at_ + number * 1024, 1024);
        if (!apply_record_fixups(record, 512)) record.clear();
        return record;
    }
    // Writes a record back with its update-sequence array made again.
    void write(uint64_t number, std::vector<uint8_t> record) {
        const size_t array_at = record[4] | record[5] << 8;
        for (size_t i = 1; i * 512 <= record.size(); ++i) {
            record[array_at + i * 2] = record[i * 512 - 2];
            record[array_at + i * 2 + 1] = record[i * 512 - 1];
            record[i * 512 - 2] = record[array_at];
            record[i * 512 - 1] = record[array_at + 1];
        }
        file_.seekp(static_cast<std::streamoff>(table_at_ + number * 1024));
        file_.write(reinterpret_cast<const char*>(record.data()), 1024);
        // The loader opens the image by its path, so bytes left in this stream's buffer would be
        // missed.
        file_.flush();
    }
    // Offsets of the attributes of type `type` in a record.
    static std::vector<size_t> attributes(const std::vector<uint8_t>& record, uint32_t type) {
        std::vector<size_t> out;
        // The first attribute's offset is at byte 20; from there each length leads to the next.
        // The end marker stops the walk, and so does a length under 16, since a zero would repeat
        // the same place forever.
        for (size_t at = record[20] | record[21] << 8; at + 8 <= record.size();) {
            uint32_t kind = 0, length = 0;
            std::memcpy(&kind, &record[at], 4);
            std::memcpy(&length, &record[at + 4], 4);
            if (kind == 0xFFFFFFFF || length < 16) break;
            if (kind == type) out.push_back(at);
            at += length;
        }
        return out;
    }

private:
    std::vector<uint8_t> read_at(uint64_t offset, size_t bytes) {
        std::vector<uint8_t> out(bytes);
        // A file stream needs a seek between a write and a read, and editing several records in a
        // row alternates the two.
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(bytes));
        return out;
    }
    std::fstream file_;
    uint64_t cluster_ = 0;
    uint64_t table_at_ = 0;
};

// Copies bytes because `at` need not be aligned for a 64-bit value. The caller makes sure that 8
// bytes fit there.
void put64_at(std::vector<uint8_t>& bytes, size_t at, uint64_t value) {
    std::memcpy(&bytes[at], &value, 8);
}

// On the NTFS mount this number serves as the file's record number in the table. lstat looks at a
// link itself, not at its target.
uint64_t inode_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_ino;
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in it.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(VolumeLoaderNtfs, DamagedTablesAreLoggedAndTheMountIsWalked) {
    // Starts the log afresh in this test's folder, before the loads that are expected to write to
    // it.
    reset_app_log_for_tests();
    open_app_log(dir_ / "logs", 0);
    auto& ntfs = fresh_volume(16 << 20);
    ASSERT_TRUE(ntfs.mounted());
    const std::string m = ntfs.mount_point();
    fill_tree(m);
    // Record numbers are looked up while the volume is mounted; the unmount then completes the
    // image that the damaged copies are made from.
    const uint64_t a = inode_of(m + "/a"), b = inode_of(m + "/a/b");
    ASSERT_TRUE(ntfs.unmount());

    struct Case {
        const char* what;
        std::function<void(TableEditor&)> damage;
        std::string why;
    } cases[] = {
        {"folder cycle",
         [&](TableEditor& table) {
             std::vector<uint8_t> record = table.read(a);
             // The value of a name attribute begins with the parent's record. Pointing "a" at "b",
             // whose parent is already "a", closes a ring that does not reach the root. Each name
             // attribute is changed, so none still leads there.
             for (size_t at : TableEditor::attributes(record, 0x30)) {
                 const size_t value = at + (record[at + 20] | record[at + 21] << 8);
                 put64_at(record, value, b);
             }
             table.write(a, record);
         },
         "folder cycle at record "},
        {"every user record an extension",
         [&](TableEditor& table) {
             // Starts at 16 to leave the volume's own records alone, and skips those not in use. A
             // base record set at offset 32 marks a record as an extension of another, so no user
             // file is left under the root.
             for (uint64_t number = 16; number < 256; ++number) {
                 std::vector<uint8_t> record = table.read(number);
                 if (record.empty() || !(record[22] & 1)) continue;
                 put64_at(record, 32, 2);
                 table.write(number, record);
             }
         },
         "records in use lie under the root"},
    };
    ASSERT_TRUE(ntfs.mount());
    const std::vector<std::string> found = find_paths(m);
    for (const Case& c : cases) {
        const std::string damaged = dir_ / "damaged.img";
        std::filesystem::copy_file(ntfs.image(), damaged,
                                   std::filesystem::copy_options::overwrite_existing);
        TableEditor editor(damaged);
        c.damage(editor);
        std::atomic<bool> cancel{false};
        auto volume = load_volume_index({m, damaged, true}, cancel);
        ASSERT_TRUE(volume) << c.what;
        // Unlike a source that cannot be read, one with a refused table leads to a walk of the
        // mount. The mounted image is undamaged, so the paths must be complete.
        EXPECT_FALSE(volume->from_file_table()) << c.what;
        EXPECT_EQ(index_paths(*volume), found) << c.what;
        const std::string log = read_text(app_log_path().value_or(""));
        EXPECT_NE(log.find("index of " + m + ": file table not used ("), std::string::npos)
            << c.what << "\n"
            << log;
        // The log gathers the lines of both cases, so this text is what tells one reason from the
        // other.
        EXPECT_NE(log.find(c.why), std::string::npos) << c.what << "\n" << log;
    }
}

TEST_F(VolumeLoaderNtfs, AClaimedHugeFileTableCostsOnlyWhatTheVolumeHolds) {
    auto& ntfs = fresh_volume(8 << 20);
    ASSERT_TRUE(ntfs.mounted());
    fill_tree(ntfs.mount_point());
    const std::vector<std::string> found = find_paths(ntfs.mount_point());
    ASSERT_TRUE(ntfs.unmount());

    // A copy whose table claims 40 GiB in one run, the file made that long (sparse).
    constexpr uint64_t claimed = 40ull << 30;
    const std::string crafted = dir_ / "crafted.img";
    std::filesystem::copy_file(ntfs.image(), crafted);
    TableEditor editor(crafted);
    std::vector<uint8_t> record0 = editor.read(0);
    const std::vector<size_t> data = TableEditor::attributes(record0, 0x80);
    ASSERT_EQ(data.size(), 1u);
    const size_t at = data[0];
    // Sets the allocated, actual and initialized sizes of the table's data to the claim, so that
    // they agree with the run written below.
    for (size_t field : {40, 48, 56}) put64_at(record0, at + field, claimed);
    const size_t runs_at = at + (record0[at + 32] | record0[at + 33] << 8);
    uint32_t length = 0;
    std::memcpy(&length, &record0[at + 4], 4);
    // With 4096-byte clusters, 40 GiB is 10,485,760 clusters, 0xA00000, which needs three length
    // bytes. A start at cluster 4 needs one offset byte, so the run is 13 00 00 A0 04 and a
    // closing 00. A start at 200 would need two bytes, since the offset is signed.
    const uint64_t clusters = claimed / editor.cluster();
    const uint64_t start = editor.table_at() / editor.cluster();
    // The shortest run header: length bytes, then offset bytes with the sign bit clear.
    uint8_t length_bytes = 1, offset_bytes = 1;
    while (clusters >> (8 * length_bytes)) ++length_bytes;
    while (start >> (8 * offset_bytes - 1)) ++offset_bytes;
    std::vector<uint8_t> run = {uint8_t(offset_bytes << 4 | length_bytes)};
    for (uint8_t i = 0; i < length_bytes; ++i) run.push_back(uint8_t(clusters >> (8 * i)));
    for (uint8_t i = 0; i < offset_bytes; ++i) run.push_back(uint8_t(start >> (8 * i)));
    run.push_back(0);
    // A longer run would overwrite the attribute that follows in record 0.
    ASSERT_LE(runs_at + run.size(), at + length) << "no room for the run in record 0";
    std::copy(run.begin(), run.end(), record0.begin() + static_cast<std::ptrdiff_t>(runs_at));
    editor.write(0, record0);
    // The extra 1 GiB keeps the end of the claimed run inside the file, as the table starts a
    // little way into the image. The claim is then not refused merely for running past the end.
    ASSERT_EQ(::truncate(crafted.c_str(), static_cast<off_t>(claimed + (1ull << 30))), 0);

    std::atomic<bool> cancel{false};
    // Read directly first, because the number of slots does not show in a loaded volume's paths.
    auto table = read_ntfs_file_table({crafted, ""}, cancel);
    ASSERT_TRUE(table) << table.error().message;
    EXPECT_LT(table->records.size(), 1024u);  // as many slots as the volume marks, not 40 Mi
    ASSERT_TRUE(ntfs.mount());
    auto volume = load_volume_index({ntfs.mount_point(), crafted, true}, cancel);
    ASSERT_TRUE(volume);
    // Shows that the table itself was used; a fallback walk would give the same paths and hide a
    // refusal.
    EXPECT_TRUE(volume->from_file_table());
    EXPECT_EQ(index_paths(*volume), found);
}

}  // namespace
}  // namespace tovimar
