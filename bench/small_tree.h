#pragma once
// A small tree to copy when no big one is given: 200 files of 1-64 KiB in 20 folders and one
// 4 MiB file, below "src" in a fresh temp folder named after `tag`; "" when it cannot be made.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tovimar::bench {

inline std::string make_small_tree(const std::string& tag) {
    namespace fs = std::filesystem;
    std::string root = (fs::temp_directory_path() / ("tovimar-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(root.data())) return {};
    fs::create_directories(root + "/src");
    std::string bytes(4u << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 24);
    std::ofstream(root + "/src/big.bin", std::ios::binary) << bytes;
    for (int i = 0; i < 200; ++i) {
        const fs::path folder = fs::path(root) / "src" / ("d" + std::to_string(i % 20));
        fs::create_directories(folder);
        std::ofstream(folder / ("f" + std::to_string(i)), std::ios::binary)
            << bytes.substr(i, 1024 * (1 + i * 37 % 64));
    }
    return root;
}

}  // namespace tovimar::bench
