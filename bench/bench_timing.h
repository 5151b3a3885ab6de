#pragma once
// Wall-clock helpers of the peer-comparison benchmarks.

#include <algorithm>
#include <chrono>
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

}  // namespace tovimar::bench
