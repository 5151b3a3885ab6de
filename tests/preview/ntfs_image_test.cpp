// The reader against real NTFS images made with mkntfs and filled through ntfs-3g.
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "preview/ntfs_reader.h"
#include "support/mounted_volume_test.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// The stream is a temporary, so the file is closed on return and can be linked, deleted or
// unmounted straight away.
void write_file(const std::string& path, size_t bytes) {
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// One name of a file or folder. The parent is the inode of the folder holding that name, and
// inodes are compared directly with record numbers of the file table.
struct Entry {
    std::string name;
    ino_t parent;
    bool is_dir;
};

// Every entry of the mounted tree by inode; hard links give several entries per inode.
std::multimap<ino_t, Entry> walk_mount(const std::string& root) {
    // nftw takes a plain function pointer without user data, so the callback cannot capture. These
    // statics lead it to the locals of the current call, which means two walks must not run at
    // once.
    static std::multimap<ino_t, Entry>* out;
    static std::map<std::string, ino_t>* dirs;
    std::multimap<ino_t, Entry> entries;
    std::map<std::string, ino_t> dir_inodes;
    out = &entries;
    dirs = &dir_inodes;
    struct stat root_st {};
    ::stat(root.c_str(), &root_st);
    // The callback skips level 0, so the root is entered by hand; otherwise its children would
    // find inode 0 as their folder.
    dir_inodes[root] = root_st.st_ino;
    nftw(
        root.c_str(),
        [](const char* path, const struct stat* st, int, FTW* ftw) {
            std::string p(path);
            if (ftw->level == 0) return 0;
            // Without FTW_DEPTH a folder is reported before its contents, so its inode is known
            // when the children look it up.
            if (S_ISDIR(st->st_mode)) (*dirs)[p] = st->st_ino;
            // The base is where the last name starts: for "/m/d0/d1" it is 6, so the folder is the
            // first 5 characters, "/m/d0".
            std::string folder = p.substr(0, ftw->base - 1);
            out->emplace(st->st_ino,
                         Entry{p.substr(ftw->base), (*dirs)[folder], S_ISDIR(st->st_mode)});
            return 0;
        },
        64, FTW_PHYS);
    return entries;
}

// Climbs the parents up to the root, record 5, and judges by the topmost name: whatever lies below
// a "$" name in the root belongs to the volume, not the user. A record left without a name keeps
// parent 0, and record 0 is "$MFT", so it is not counted either.
bool visible_user_record(const std::vector<MftRecord>& table, size_t number) {
    if (number <= 5 || !table[number].in_use) return false;
    // The step limit ends a loop of parents in a damaged table; the 40 nested folders made below
    // stay well under it.
    for (size_t at = number, steps = 0; steps < 300; ++steps) {
        const MftRecord& r = table[at];
        if (r.parent == 5) return r.name.empty() || r.name[0] != '$';
        if (r.parent == at || r.parent >= table.size() || r.parent == 11) return false;
        at = r.parent;
    }
    return false;
}

// The reader's table agrees with the mount: every entry at its inode's slot under one of its
// names, and no other user record in use.
void expect_table_matches(const std::vector<MftRecord>& table,
                          const std::multimap<ino_t, Entry>& entries) {
    std::set<ino_t> inodes;
    // Jumping to the upper bound visits each inode once, however many hard links it has.
    for (auto it = entries.begin(); it != entries.end(); it = entries.upper_bound(it->first)) {
        ino_t ino = it->first;
        inodes.insert(ino);
        ASSERT_LT(ino, table.size()) << it->second.name;
        const MftRecord& r = table[ino];
        EXPECT_TRUE(r.in_use) << it->second.name;
        EXPECT_EQ(r.is_dir, it->second.is_dir) << it->second.name;
        bool matched = false;
        auto [lo, hi] = entries.equal_range(ino);
        // The mount does not tell which of several hard links the reader picks, so one match of
        // both name and parent is enough.
        for (auto e = lo; e != hi; ++e) {
            matched |= e->second.name == r.name && e->second.parent == r.parent;
        }
        EXPECT_TRUE(matched) << "record " << ino << " named " << r.name << " for "
                             << it->second.name;
    }
    // The other direction catches deleted files that the table still reports as in use.
    for (size_t i = 0; i < table.size(); ++i) {
        if (visible_user_record(table, i)) {
            EXPECT_TRUE(inodes.count(i)) << "record " << i << " " << table[i].name;
        }
    }
}

class NtfsImageTest : public testing::MountedVolumeTest {
protected:
    NtfsImageTest() : MountedVolumeTest("ntfs") {}
    std::atomic<bool> cancel_{false};
};

// Fills a volume with the cases that are hard for a reader: unusual names, deep nesting, many
// links, deleted entries, a second stream and a file with holes.
void fill_varied(const std::string& m) {
    write_file(m + "/name with spaces.txt", 10);
    write_file(m + "/a\\b", 3);
    ::mkdir((m + "/caf\xc3\xa9").c_str(), 0755);
    write_file(m + "/caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac", 2000);
    std::string deep = m;
    for (int i = 0; i < 40; ++i) {
        deep += "/d" + std::to_string(i);
        ::mkdir(deep.c_str(), 0755);
    }
    write_file(deep + "/bottom", 1);
    write_file(m + "/linked", 5);
    ::link((m + "/linked").c_str(), (m + "/caf\xc3\xa9/link two").c_str());
    ::mkdir((m + "/many").c_str(), 0755);
    write_file(m + "/many/target", 7);
    // A name takes about 128 bytes in the record, so forty of them need some 5 KB. That is more
    // than one record holds, which forces names into extension records.
    for (int i = 0; i < 40; ++i) {
        ::link((m + "/many/target").c_str(),
               (m + "/many/hard link number " + std::to_string(i)).c_str());
    }
    // Created and removed again, so that freed records are left for the reader to pass over.
    write_file(m + "/gone.txt", 100);
    ::mkdir((m + "/gone dir").c_str(), 0755);
    write_file(m + "/gone dir/inner", 100);
    ::unlink((m + "/gone dir/inner").c_str());
    ::rmdir((m + "/gone dir").c_str());
    ::unlink((m + "/gone.txt").c_str());
    write_file(m + "/streamed", 10);
    // Stored through the extended attribute as a second stream of "streamed"; its 5000 bytes must
    // be added to the 10 of the file itself.
    std::string stream(5000, 's');
    ::setxattr((m + "/streamed").c_str(), "user.extra", stream.data(), stream.size(), 0);
    // The file is 10 MiB long, but only the one byte at 5 MiB is written, so nearly all of it is a
    // hole.
    int fd = ::open((m + "/sparse").c_str(), O_CREAT | O_WRONLY, 0644);
    ::ftruncate(fd, 10 << 20);
    ::pwrite(fd, "z", 1, 5 << 20);
    ::close(fd);
}

TEST_F(NtfsImageTest, ReaderFindsEveryFileOfAFilledImage) {
    auto* volume = &fresh_volume(64 << 20);
    ASSERT_TRUE(volume->mounted());
    const std::string m = volume->mount_point();
    fill_varied(m);
    ::sync();
    auto entries = walk_mount(m);
    // The inodes are looked up now because the paths are gone once the volume is unmounted.
    struct stat st {};
    ::stat((m + "/streamed").c_str(), &st);
    const ino_t streamed = st.st_ino;
    ::stat((m + "/sparse").c_str(), &st);
    const ino_t sparse = st.st_ino;
    ::stat((m + "/many/target").c_str(), &st);
    const ino_t many = st.st_ino;

    // The first read happens while the volume is still mounted and relies on the sync above; the
    // second, after unmounting, must give the same records.
    auto mounted = read_ntfs_file_table({volume->image(), m}, cancel_);
    ASSERT_TRUE(mounted) << mounted.error().message;
    ASSERT_TRUE(volume->unmount());
    auto unmounted = read_ntfs_file_table({volume->image(), ""}, cancel_);
    ASSERT_TRUE(unmounted) << unmounted.error().message;

    expect_table_matches(unmounted->records, entries);
    ASSERT_EQ(mounted->records.size(), unmounted->records.size());
    for (size_t i = 0; i < mounted->records.size(); ++i) {
        const MftRecord& a = mounted->records[i];
        const MftRecord& b = unmounted->records[i];
        EXPECT_TRUE(a.name == b.name && a.parent == b.parent && a.in_use == b.in_use &&
                    a.is_dir == b.is_dir && a.size == b.size)
            << "record " << i;
    }
    const auto& table = unmounted->records;
    EXPECT_GE(table[streamed].size, 10u + 5000u);
    EXPECT_GT(table[sparse].size, 0u);
    // The size counts clusters in use, not the length of 10 MiB, so a single written byte stays
    // far below 1 MiB.
    EXPECT_LT(table[sparse].size, 1u << 20);
    // All names of this file lie in the same folder, so it does not matter which entry is found
    // first.
    EXPECT_EQ(table[many].parent, entries.find(many)->second.parent);
    EXPECT_EQ(table[5].name, ".");

    // Every name of every entry is in the table once: hard links as further names.
    std::multiset<std::pair<uint64_t, std::string>> in_table, on_mount;
    for (size_t i = 0; i < table.size(); ++i) {
        if (visible_user_record(table, i)) in_table.insert({table[i].parent, table[i].name});
    }
    for (const MftRecord& link : unmounted->links) in_table.insert({link.parent, link.name});
    for (const auto& [inode, entry] : entries) on_mount.insert({entry.parent, entry.name});
    EXPECT_EQ(in_table, on_mount);
    // The 40 links to "target" and the one to "linked" each leave a name beyond the one kept in
    // the record.
    EXPECT_GE(unmounted->links.size(), 41u);
}

TEST_F(NtfsImageTest, FragmentedFileTable) {
    auto* volume = &fresh_volume(64 << 20);
    ASSERT_TRUE(volume->mounted());
    const std::string m = volume->mount_point();
    // Fill the volume, free scattered holes, then grow the file table into them.
    for (int i = 0; i < 60; ++i) write_file(m + "/fill" + std::to_string(i), 1 << 20);
    // Every third file goes, which leaves twenty separate holes of 1 MiB.
    for (int i = 0; i < 60; i += 3) ::unlink((m + "/fill" + std::to_string(i)).c_str());
    ::mkdir((m + "/small").c_str(), 0755);
    for (int i = 0; i < 9000; ++i) {
        int fd = ::open((m + "/small/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
        // A full volume ends the loop early; the walk below then takes the tree as it is.
        if (fd < 0) break;
        ::close(fd);
    }
    auto entries = walk_mount(m);
    ASSERT_TRUE(volume->unmount());

    // The file table now lies in several runs.
    std::vector<uint8_t> head(8192);
    {
        std::ifstream in(volume->image(), std::ios::binary);
        std::vector<uint8_t> boot(512);
        in.read(reinterpret_cast<char*>(boot.data()), 512);
        // Sector size times sectors per cluster, for example 512 * 8 = 4096. The table starts at
        // the cluster number stored at offset 48.
        uint64_t cluster = uint64_t(boot[11] | boot[12] << 8) * boot[13];
        uint64_t first;
        std::memcpy(&first, &boot[48], 8);
        in.seekg(static_cast<std::streamoff>(first * cluster));
        in.read(reinterpret_cast<char*>(head.data()), head.size());
    }
    std::vector<uint8_t> record0(head.begin(), head.begin() + 1024);
    // On disk the last two bytes of each sector are replaced by a check number, so they must be
    // restored before attributes are read.
    ASSERT_TRUE(apply_record_fixups(record0, 512));
    size_t runs = 0;
    // Walks the attributes from the offset at byte 20, each giving its type and length. A length
    // under 16 stops the walk, since 0 would never advance.
    for (size_t off = record0[20] | record0[21] << 8; off + 8 < 1024;) {
        uint32_t type, len;
        std::memcpy(&type, &record0[off], 4);
        std::memcpy(&len, &record0[off + 4], 4);
        if (type == 0xFFFFFFFF || len < 16) break;
        // Type 0x80 is the data attribute, and the byte at 8 is set when its content lies outside
        // the record. The run list offset at 32 counts from the start of the attribute.
        if (type == 0x80 && record0[off + 8]) {
            size_t at = off + (record0[off + 32] | record0[off + 33] << 8);
            runs = parse_data_runs(std::span(record0).subspan(at, off + len - at)).size();
        }
        off += len;
    }
    // With a single run the read below would prove nothing about a scattered table.
    EXPECT_GE(runs, 2u);

    auto table = read_ntfs_file_table({volume->image(), ""}, cancel_);
    ASSERT_TRUE(table) << table.error().message;
    EXPECT_GE(table->records.size(), 9000u);
    expect_table_matches(table->records, entries);
}

TEST_F(NtfsImageTest, FourKibSectors) {
    // The option gives mkntfs 4096-byte sectors, so check numbers sit at another distance than in
    // the other images.
    auto* volume = &fresh_volume(64 << 20, {"-s", "4096"});
    ASSERT_TRUE(volume->mounted());
    fill_varied(volume->mount_point());
    auto entries = walk_mount(volume->mount_point());
    ASSERT_TRUE(volume->unmount());
    auto table = read_ntfs_file_table({volume->image(), ""}, cancel_);
    ASSERT_TRUE(table) << table.error().message;
    expect_table_matches(table->records, entries);
}

TEST_F(NtfsImageTest, FileTableFileOfTheMountIsTheSecondAttempt) {
    auto* volume = &fresh_volume(64 << 20);
    ASSERT_TRUE(volume->mounted());
    write_file(volume->mount_point() + "/one", 1);
    ASSERT_TRUE(volume->unmount());
    // The read from the image serves as the reference for the one through the mount.
    auto direct = read_ntfs_file_table({volume->image(), ""}, cancel_);
    ASSERT_TRUE(direct);

    // Without a "$MFT" under the mount point the first failure stands.
    auto hidden = read_ntfs_file_table({dir_ / "no such device", dir_.path()}, cancel_);
    ASSERT_FALSE(hidden);
    EXPECT_EQ(hidden.error().message, "cannot open volume " + dir_ / "no such device");

    // This option makes "$MFT" visible in the mount, so the read can succeed although the device
    // path still does not exist.
    ASSERT_TRUE(volume->mount("show_sys_files"));
    auto table = read_ntfs_file_table({dir_ / "no such device", volume->mount_point()}, cancel_);
    ASSERT_TRUE(table) << table.error().message;
    ASSERT_GE(table->records.size(), 6u);
    struct stat st {};
    ASSERT_EQ(::stat((volume->mount_point() + "/one").c_str(), &st), 0);
    EXPECT_EQ(table->records[st.st_ino].name, "one");
    EXPECT_EQ(table->records[st.st_ino].name, direct->records[st.st_ino].name);
}

}  // namespace
}  // namespace tovimar
