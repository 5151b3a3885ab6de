/*
 * Splits the NUL-separated command line of the process into strings and drops the first, the
 * program's name.
 */
#include "platform/own_arguments.h"

#include <fstream>
#include <iterator>

namespace tovimar {

std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> args;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\0', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // "prog\0-a\0\0" gives "prog", "-a" and "", so an empty argument is kept.
        args.emplace_back(text, start, stop - start);
        start = stop + 1;
    }
    if (!args.empty()) args.erase(args.begin());
    return args;
}

}  // namespace tovimar
