// Remote folders against the OpenSSH tools themselves, on the test server over loopback: a large
// folder listed by list_remote_dir on a new connection against `sftp -b` running `ls -l`; a big
// file downloaded and uploaded against plain `scp`; and what connection reuse saves (a second
// listing of the same folder against the first). Full size: 10,000 entries and 200 MB;
// TOVIMAR_BENCH_SMALL=1 uses 200 entries and 2 MB. Needs root for the server (skipped otherwise).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "quiet_child.h"
#include "remote/remote_listing.h"
#include "remote/scp_transfer.h"
#include "remote/ssh_connection_reuse.h"
#include "support/sshd_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovimar::RemoteTarget;
using tovimar::bench::run_quiet_ms;
using tovimar::testing::SshdFixture;

// Prepares folders and files for the test server, then times each OpenSSH tool and its in-process
// counterpart in the same round and compares their medians. The server's files are written
// straight through the local file system and then handed to the login user. Within a round the
// order matters: a cold listing first ends the shared connection, and the warm listing after it
// relies on the one just opened. The transfers follow the small folder's warm listing and use the
// same target.
constexpr int kRounds = 3;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's rounds in order. The list must not be empty; three
// values give the middle one, an even count the upper of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void fill_folder(const std::string& folder, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        // Scatters the numbers so that files are not created in name order: 0, 7919, 15838, and i
        // = 13 wraps to 2944. The two factors share no divisor, so names stay distinct up to
        // 100,003 entries.
        const std::string name = folder + "/entry " + std::to_string(i * 7919 % 100003) + ".txt";
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        // The files stay empty; closing each at once keeps thousands of descriptors from piling
        // up.
        if (fd >= 0) ::close(fd);
    }
}

void write_big_file(const std::string& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    // Fills the block with varying bytes instead of zeros: byte 0 is 0, byte 1 is 187.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 13);
    // Writes the same block over and over, the last time only in part: 200,000,000 bytes are 190
    // full blocks and 770,560 bytes more. Subtracting the smaller of the two makes `left` end at
    // exactly 0 and never wrap.
    for (size_t left = bytes; left > 0; left -= std::min(left, block.size())) {
        out.write(block.data(), static_cast<std::streamsize>(std::min(left, block.size())));
    }
}

void chown_to(const SshdFixture& server, const std::string& path) {
    tovimar::ProcessSpec spec;
    // The colon with no group after it makes chown also set the user's login group.
    spec.argv = {"chown", "-R", server.user() + ":", path};
    (void)tovimar::run_process(spec);
}

// The caller names the port flag because sftp and scp take `-P` where ssh takes `-p`. BatchMode
// makes a failed key login end with an error instead of waiting at a password prompt.
std::vector<std::string> ssh_login_args(const SshdFixture& server, const char* port_flag) {
    return {
        "-o", "BatchMode=yes", "-i", server.key_path(), port_flag, std::to_string(server.port())};
}

std::string destination(const SshdFixture& server) { return server.user() + "@127.0.0.1"; }

// The old connection is ended before the clock starts, so the time covers connecting and listing
// but not the teardown.
double time_cold_listing(const RemoteTarget& target) {
    (void)tovimar::end_remote_master(target);
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(tovimar::list_remote_dir(target));
    return ms_since(start);
}

// Counts as warm only when called right after a listing of the same target, which leaves the
// connection to reuse.
double time_warm_listing(const RemoteTarget& target) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(tovimar::list_remote_dir(target));
    return ms_since(start);
}

void RemoteAgainstOpenSsh(benchmark::State& state) {
    std::string skip;
    std::unique_ptr<SshdFixture> server = SshdFixture::start(skip);
    if (!server) {
        state.SkipWithError(skip.c_str());
        for (auto _ : state) {
        }
        return;
    }
    const size_t entries = small_run() ? 200 : 10000;
    // The small size is 2 MiB (2,097,152 bytes), the full one a decimal 200 MB.
    const size_t bytes = small_run() ? (2u << 20) : 200'000'000u;
    const std::string big_folder = server->make_remote_folder("listing");
    fill_folder(big_folder, entries);
    const std::string small_folder = server->make_remote_folder("small");
    fill_folder(small_folder, 100);
    const std::string files = server->make_remote_folder("files");
    write_big_file(files + "/big.bin", bytes);
    const std::string uploads = server->make_remote_folder("uploads");
    for (const std::string& folder : {big_folder, small_folder, files}) chown_to(*server, folder);
    const std::string local = server->dir() + "/local";
    std::filesystem::create_directories(local);
    write_big_file(local + "/up.bin", bytes);

    const std::string batch = server->dir() + "/batch";
    // The quotes keep the path one argument for sftp. The unnamed stream closes at the end of this
    // statement, so the batch file is complete before sftp reads it.
    std::ofstream(batch) << "ls -l \"" << big_folder << "\"\n";
    std::vector<std::string> sftp = {"sftp", "-q", "-b", batch};
    for (auto& a : ssh_login_args(*server, "-P")) sftp.push_back(a);
    sftp.push_back(destination(*server));

    std::vector<std::string> scp_down = {"scp", "-q"};
    for (auto& a : ssh_login_args(*server, "-P")) scp_down.push_back(a);
    // Copied before the download's paths are added, so both commands share the same login options.
    std::vector<std::string> scp_up = scp_down;
    scp_down.insert(scp_down.end(),
                    {destination(*server) + ":" + files + "/big.bin", local + "/plain.bin"});
    scp_up.insert(scp_up.end(),
                  {local + "/up.bin", destination(*server) + ":" + uploads + "/plain.bin"});

    const RemoteTarget listing = server->key_target(big_folder);
    const RemoteTarget small = server->key_target(small_folder);
    for (auto _ : state) {
        std::vector<double> ours_cold, ours_warm, sftp_ls, small_cold, small_warm;
        std::vector<double> down, plain_down, up, plain_up;
        for (int round = 0; round < kRounds; ++round) {
            sftp_ls.push_back(run_quiet_ms(sftp));
            ours_cold.push_back(time_cold_listing(listing));
            ours_warm.push_back(time_warm_listing(listing));
            small_cold.push_back(time_cold_listing(small));
            small_warm.push_back(time_warm_listing(small));

            // Makes scp create the file anew in each round; in the first there is nothing to
            // remove, which is not an error.
            std::filesystem::remove(local + "/plain.bin");
            plain_down.push_back(run_quiet_ms(scp_down));
            Clock::time_point start = Clock::now();
            const auto got = tovimar::scp_download_to_folder(small, files + "/big.bin", local);
            down.push_back(ms_since(start));
            if (!got) {
                state.SkipWithError(got.error().message.c_str());
                return;
            }
            // Clears the downloaded copy, after the clock has stopped, so that the next round
            // starts without it.
            std::filesystem::remove(*got);

            plain_up.push_back(run_quiet_ms(scp_up));
            start = Clock::now();
            const auto sent = tovimar::scp_upload(small, local + "/up.bin", uploads);
            up.push_back(ms_since(start));
            if (!sent) {
                state.SkipWithError(sent.error().message.c_str());
                return;
            }
            // Both uploads are removed directly on disk, which works because the server's folders
            // are on this machine.
            std::filesystem::remove(uploads + "/up.bin");
            std::filesystem::remove(uploads + "/plain.bin");
        }
        // Each ratio divides two medians, so one slow round does not decide it. Below 1 ours is
        // faster; for reuse, 20 ms warm against 200 ms cold would give 0.10.
        const double list_ratio = median(ours_cold) / median(sftp_ls);
        const double down_ratio = median(down) / median(plain_down);
        const double up_ratio = median(up) / median(plain_up);
        const double reuse_ratio = median(small_warm) / median(small_cold);
        std::printf(
            "%zu entries: list_remote_dir (new connection) median %.0f ms, sftp -b ls -l "
            "median %.0f ms: ours / sftp = %.2f (goal <= 1.2)\n",
            entries, median(ours_cold), median(sftp_ls), list_ratio);
        std::printf(
            "%zu bytes: download median %.0f ms vs scp %.0f ms: ours / scp = %.2f (goal <= "
            "1.1); upload median %.0f ms vs scp %.0f ms: ours / scp = %.2f (goal <= 1.1)\n",
            bytes, median(down), median(plain_down), down_ratio, median(up), median(plain_up),
            up_ratio);
        std::printf(
            "connection reuse: 100 entries second / first listing = %.2f (goal <= 0.20); "
            "%zu entries warm / cold = %.2f\n",
            reuse_ratio, entries, median(ours_warm) / median(ours_cold));
        state.counters["list_per_sftp"] = list_ratio;
        state.counters["download_per_scp"] = down_ratio;
        state.counters["upload_per_scp"] = up_ratio;
        state.counters["reuse_warm_per_cold"] = reuse_ratio;
    }
}
BENCHMARK(RemoteAgainstOpenSsh)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
