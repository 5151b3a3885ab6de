#pragma once
// A seeded tree of names shaped like a user's disk, for index benchmarks: 10% folders, depth at
// most 10, names of 4-40 bytes (mean about 16), about 5% with non-ASCII letters and 30% with
// capitals. The same seed always gives the same tree.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace tovimar::bench {

struct GeneratedEntry {
    uint32_t parent = 0;  // index of the folder in `folders` order; 0 is the root
    std::string name;
    bool is_dir = false;
};

struct GeneratedTree {
    std::vector<GeneratedEntry> entries;  // parents come before their children
    double mean_name_bytes = 0;
};

inline GeneratedTree generate_tree(size_t count, uint64_t seed = 19) {
    std::mt19937_64 rng(seed);
    std::binomial_distribution<int> length(72, 1.0 / 6);  // 4 + this: mean 16
    std::uniform_real_distribution<double> chance(0, 1);
    const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789____--.. ";
    const char* const accents[] = {"\xc3\xa9",     "\xc3\xbc",     "\xc3\xb1", "\xc3\xa5",
                                   "\xe6\x97\xa5", "\xe6\x9c\xac", "\xd0\xb4", "\xce\xbb"};
    GeneratedTree tree;
    tree.entries.reserve(count);
    std::vector<uint32_t> open_folders{0};  // folders with depth < 10
    std::vector<uint8_t> depth{0};
    std::unordered_set<std::string> taken;
    uint64_t name_bytes = 0;
    uint32_t folders = 1;
    while (tree.entries.size() < count) {
        GeneratedEntry e;
        e.is_dir = tree.entries.size() < 8 || chance(rng) < 0.10;
        e.parent =
            open_folders[std::uniform_int_distribution<size_t>(0, open_folders.size() - 1)(rng)];
        const size_t want = std::min(40, 4 + length(rng));
        const bool capitals = chance(rng) < 0.30;
        const bool foreign = chance(rng) < 0.05;
        std::string name;
        while (name.size() < want) {
            if (foreign && chance(rng) < 0.25 && name.size() + 3 <= want) {
                name += accents[rng() % std::size(accents)];
                continue;
            }
            char c = plain[rng() % plain.size()];
            if (capitals && c >= 'a' && c <= 'z' && (name.empty() || chance(rng) < 0.2)) c -= 32;
            name += c;
        }
        if (name.front() == ' ') name.front() = 'x';
        if (name.back() == ' ' || name.back() == '.') name.back() = 'x';
        if (!taken.insert(std::to_string(e.parent) + "/" + name).second) continue;
        e.name = std::move(name);
        name_bytes += e.name.size();
        if (e.is_dir) {
            uint8_t d = depth[e.parent] + 1;
            depth.push_back(d);
            if (d < 10) open_folders.push_back(folders);
            ++folders;
        }
        tree.entries.push_back(std::move(e));
    }
    tree.mean_name_bytes = count ? double(name_bytes) / double(count) : 0;
    return tree;
}

// Creates the tree below `root` (empty files); false when something could not be made.
inline bool materialize_tree(const GeneratedTree& tree, const std::string& root) {
    std::vector<std::string> folder_paths{root};
    for (const GeneratedEntry& e : tree.entries) {
        std::string path = folder_paths[e.parent] + "/" + e.name;
        if (e.is_dir) {
            if (::mkdir(path.c_str(), 0755) != 0) {
                std::perror(path.c_str());
                return false;
            }
            folder_paths.push_back(std::move(path));
        } else {
            int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::perror(path.c_str());
                return false;
            }
            ::close(fd);
        }
    }
    return true;
}

}  // namespace tovimar::bench
