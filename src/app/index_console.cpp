#include "app/index_console.h"

#include <signal.h>

#include "app/start_args.h"
#include "search/indexer_client.h"

namespace tovimar {
namespace {

constexpr uint16_t console_ready_limit_ms = 60000;

const char* readiness_text(IndexerReadiness readiness) {
    switch (readiness) {
        case IndexerReadiness::Ready:
            return "Some(Ready)";
        case IndexerReadiness::Building:
            return "Some(Building)";
        case IndexerReadiness::Unavailable:
            break;
    }
    return "None";
}

Status print_query(const std::string& needle, std::ostream& out, size_t& count) {
    std::optional<SocketStream> pipe = connect_indexer_pipe();
    if (!pipe) return Error{"indexer pipe not available"};
    if (Status sent = write_pipe_message(*pipe, query_request(needle, std::nullopt)); !sent) {
        return sent;
    }
    return read_query_answer(*pipe, [&](const IndexHit& hit) {
        const bool mark = hit.is_dir && (hit.path.empty() || hit.path.back() != '/');
        out << hit.path << (mark ? "/" : "") << '\t' << hit.size << '\n';
        ++count;
    });
}

}  // namespace

std::string format_elapsed(std::chrono::nanoseconds elapsed) {
    struct Unit {
        uint64_t nanos;
        int digits;
        const char* name;
    };
    static constexpr Unit units[] = {
        {1'000'000'000, 9, "s"}, {1'000'000, 6, "ms"}, {1'000, 3, "µs"}, {1, 0, "ns"}};
    const uint64_t total = elapsed.count() > 0 ? static_cast<uint64_t>(elapsed.count()) : 0;
    for (const Unit& unit : units) {
        if (total < unit.nanos && unit.nanos > 1) continue;
        std::string text = std::to_string(total / unit.nanos);
        if (unit.digits > 0) {
            std::string fraction = std::to_string(total % unit.nanos);
            fraction.insert(0, static_cast<size_t>(unit.digits) - fraction.size(), '0');
            while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
            if (!fraction.empty()) text += "." + fraction;
        }
        return text + unit.name;
    }
    return "0ns";  // not reached: the last unit always fits
}

int run_index_console(const std::vector<std::string>& args, std::ostream& out) {
    ::signal(SIGPIPE, SIG_IGN);
    out << "indexer state: " << readiness_text(ensure_indexer_ready(console_ready_limit_ms))
        << std::endl;
    const std::optional<std::string> needle = index_query_text(args);
    if (!needle) return 0;
    const auto started = std::chrono::steady_clock::now();
    size_t count = 0;
    const Status done = print_query(*needle, out, count);
    if (done) {
        out << count << " hits in " << format_elapsed(std::chrono::steady_clock::now() - started)
            << std::endl;
    } else {
        out << "query failed: " << done.error().message << std::endl;
    }
    return 0;
}

}  // namespace tovimar
