/*
 * Answers the two console roles on the given stream. Without a query text it makes the indexer
 * ready and prints its state. With one it first tries a service that is already running, and only
 * if that gives no usable answer does it make the service ready and ask again. Hits are printed as
 * they arrive and counted, and the closing line gives the count and elapsed time or the error.
 */
#include "app/index_console.h"

#include <signal.h>

#include "app/start_args.h"
#include "data/utf8.h"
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

void print_state(std::ostream& out, IndexerReadiness readiness) {
    out << "indexer state: " << readiness_text(readiness) << std::endl;
}

// A hit as a pane shows its name: bytes that are no UTF-8 as U+FFFD.
void print_hit(std::ostream& out, const IndexHit& hit) {
    // A folder "/usr" prints as "/usr/", while "/" already ends in a slash and stays as it is.
    const bool mark = hit.is_dir && (hit.path.empty() || hit.path.back() != '/');
    out << to_valid_utf8(hit.path) << (mark ? "/" : "") << '\t' << hit.size << '\n';
}

// Prints the state line, then the hits. A running service gets the query at once and its
// answer tells the state; otherwise the service is made ready first and `started` restarts.
Status print_query(const std::string& needle, std::ostream& out,
                   std::chrono::steady_clock::time_point& started, size_t& count) {
    bool stated = false;
    const auto on_hit = [&](const IndexHit& hit) {
        // The first hit proves the service ready, so the state line is printed then and stays
        // ahead of the hits.
        if (!stated) print_state(out, IndexerReadiness::Ready);
        stated = true;
        print_hit(out, hit);
        ++count;
    };
    if (std::optional<SocketStream> pipe = connect_indexer_pipe(std::chrono::milliseconds(0))) {
        Status done = send_query(*pipe, needle, std::nullopt, on_hit);
        // The answer is final once a hit was printed, the query succeeded or the index is still
        // building. Asking again after a hit would print and count the same hits twice. Any other
        // failure falls through to the start below.
        if (stated || done || failed_while_building(done)) {
            if (!stated) {
                print_state(out, done ? IndexerReadiness::Ready : IndexerReadiness::Building);
            }
            return done;
        }
    }
    print_state(out, ensure_indexer_ready(console_ready_limit_ms));
    // Keeps on_hit from printing a second state line.
    stated = true;
    // The time spent making the service ready is left out of the reported duration.
    started = std::chrono::steady_clock::now();
    std::optional<SocketStream> pipe = connect_indexer_pipe();
    if (!pipe) return Error{"indexer pipe not available"};
    return send_query(*pipe, needle, std::nullopt, on_hit);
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
        // 12'500'000 ns skips "s" and takes "ms": 12 whole, 500'000 left, "500000" trimmed to "5",
        // giving "12.5ms".
        if (total < unit.nanos && unit.nanos > 1) continue;
        std::string text = std::to_string(total / unit.nanos);
        if (unit.digits > 0) {
            std::string fraction = std::to_string(total % unit.nanos);
            // Leading zeros carry value: 1'005'000 ns leaves 5'000, padded to "005000", giving
            // "1.005ms" and not "1.5ms".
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
    const std::optional<std::string> needle = index_query_text(args);
    if (!needle) {
        print_state(out, ensure_indexer_ready(console_ready_limit_ms));
        return 0;
    }
    auto started = std::chrono::steady_clock::now();
    size_t count = 0;
    const Status done = print_query(*needle, out, started, count);
    if (done) {
        out << count << " hits in " << format_elapsed(std::chrono::steady_clock::now() - started)
            << std::endl;
    } else {
        out << "query failed: " << done.error().message << std::endl;
    }
    return 0;
}

}  // namespace tovimar
