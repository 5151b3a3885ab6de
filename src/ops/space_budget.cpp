/*
 * Grants bytes from an allowance set by the last measurement and asks the file system again only
 * when a request exceeds it. Callers take before they write, and a refused request leaves the
 * total unchanged.
 */
#include "ops/space_budget.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

#include "data/text_format.h"
#include "data/translation.h"

namespace tovimar {

namespace {

// Measured again after this much, so space that others take meanwhile counts too.
constexpr uint64_t kMeasureEveryBytes = uint64_t{64} << 20;
constexpr uint64_t kKeptShareOfSize = 32;

}  // namespace

std::optional<Error> SpaceBudget::take(uint64_t bytes) {
    if (bytes <= unmeasured_) {
        unmeasured_ -= bytes;
        taken_ += bytes;
        return std::nullopt;
    }
    struct statvfs space {};
    if (::statvfs(folder_.c_str(), &space) != 0) {
        // An allowance this large ends the measuring for good.
        unmeasured_ = std::numeric_limits<uint64_t>::max();
        taken_ += bytes;
        return std::nullopt;
    }
    const uint64_t free = uint64_t{space.f_bavail} * space.f_frsize;
    const uint64_t size = uint64_t{space.f_blocks} * space.f_frsize;
    // A 1 GiB file system keeps 32 MiB; from 2 GiB upward the 64 MiB cap applies.
    const uint64_t kept = std::min(kKeptFreeSpaceBytes, size / kKeptShareOfSize);
    if (!first_free_) first_free_ = free;
    const uint64_t room = free > kept ? free - kept : 0;
    if (bytes > room) {
        return Error{tr_named("not enough free space: {needed} needed, {free} free",
                              {{"needed", format_size(taken_ + bytes + kept)},
                               {"free", format_size(*first_free_)}})};
    }
    // With 100 MiB free and 64 kept, taking 10 leaves an allowance of 26 MiB.
    unmeasured_ = std::min(room - bytes, kMeasureEveryBytes);
    taken_ += bytes;
    return std::nullopt;
}

}  // namespace tovimar
