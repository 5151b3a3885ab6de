#pragma once
// `tovimar --index-status` and `tovimar --index-query <text>`: the indexer's state, and the hits
// of one name query over every volume, printed on standard output. Always exits 0.

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace tovimar {

int run_index_console(const std::vector<std::string>& args, std::ostream& out);

// A duration in the largest unit that fits (s, ms, µs, ns), exact, trailing zeros dropped:
// "12.5ms", "1s", "999ns".
std::string format_elapsed(std::chrono::nanoseconds elapsed);

}  // namespace tovimar
