#pragma once
// Runs an outside program that writes one PNG file, so that only a complete PNG ever appears
// under the cache name: the program writes a hidden temp name in the same folder, which is
// renamed onto the cache name only after a clean exit with output that starts like a PNG.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace tovimar {

struct PngToolRun {
    bool started = true;
    std::string start_error;  // the system's text when the program could not be started
    bool cancelled = false;
};

// A fresh hidden name beside `cache_png`, ending in ".png".
std::string temp_png_path(const std::string& cache_png);

// Runs `argv` (which names `temp_png` as its output), ending it (and its children) on `cancel` or
// after `timeout`. The temp file is gone afterwards, whatever happened.
PngToolRun run_png_tool(const std::vector<std::string>& argv, const std::string& temp_png,
                        const std::string& cache_png, const std::atomic<bool>* cancel,
                        std::chrono::milliseconds timeout);

// True when a regular file exists at `path`.
bool is_regular_file(const std::string& path);

// `path` as a program argument that cannot be taken for an option or a URL: a relative path gets
// a leading "./".
std::string path_argument(const std::string& path);

}  // namespace tovimar
