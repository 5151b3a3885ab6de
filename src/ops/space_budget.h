#pragma once
// The room an extraction may fill on its destination's file system: the free space less a
// reserve, so an archive that expands without end is stopped with a clear text before the disk
// is full, and whatever still writes there (the system, other programs) keeps some room.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tovimar {

// The most kept free; a small file system keeps 1/32 of its size instead.
inline constexpr uint64_t kKeptFreeSpaceBytes = uint64_t{64} << 20;

class SpaceBudget {
public:
    explicit SpaceBudget(std::string folder) : folder_(std::move(folder)) {}

    // Takes `bytes` more. When they do not fit: "not enough free space: {needed} needed, {free}
    // free", needed being all taken so far with these and the reserve, free the free space first
    // measured. A file system whose free space cannot be told takes everything.
    std::optional<Error> take(uint64_t bytes);

private:
    std::string folder_;
    std::optional<uint64_t> first_free_;
    uint64_t taken_ = 0;
    uint64_t unmeasured_ = 0;  // may still be taken before the free space is measured again
};

}  // namespace tovimar
