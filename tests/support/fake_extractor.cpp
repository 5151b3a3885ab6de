// An extract-role program whose "codec" misbehaves as the archive's file name asks, for the
// tests of the extract child's limits:
//   allocates  allocates without end          loops   spins without end
//   crashes    dies on SIGSEGV                stalls  waits without end
//   reports    tells of one more entry each millisecond, without end
// any other archive is extracted for real.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ops/extract_archive.h"
#include "ops/extract_child.h"
#include "platform/paths.h"

namespace {

tovimar::Status misbehave(const std::string& archive, const std::string& destination,
                          const tovimar::ExtractProgressSink& progress) {
    const std::string kind = tovimar::PathRules::last_component(archive);
    if (kind == "allocates") {
        std::vector<char*> held;
        for (;;) {
            char* block = new char[1 << 20];
            std::memset(block, 1, 1 << 20);
            held.push_back(block);
        }
    }
    if (kind == "loops") {
        // The barrier keeps the endless loop from being optimised away.
        for (;;) asm volatile("" ::: "memory");
    }
    if (kind == "crashes") ::raise(SIGSEGV);
    if (kind == "reports") {
        for (uint64_t entries = 1;; ++entries) {
            progress({entries << 10, entries});
            ::usleep(1000);
        }
    }
    if (kind == "stalls") {
        for (;;) ::pause();
    }
    return tovimar::extract_archive(archive, destination, progress);
}

}  // namespace

int main(int argc, char** argv) {
    return tovimar::run_extract_role(std::vector<std::string>(argv + 1, argv + argc), misbehave);
}
