#pragma once
// Wall-clock helpers of the peer-comparison benchmarks.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tovimar::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A fresh folder "<stem>-XXXXXX" in the system temp folder.
inline std::string make_temp_root(const char* stem) {
    std::string root = std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX");
    if (!::mkdtemp(root.data())) std::abort();
    return root;
}

// The first three fields of /proc/loadavg and a line break.
inline std::string load_average() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + "\n";
}

}  // namespace tovimar::bench
