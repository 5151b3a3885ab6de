#include "pane/file_time.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(FileTime, UnknownZeroAndTheLargestTicksStayApart) {
    EXPECT_FALSE(FileTime().has_value());
    EXPECT_FALSE(FileTime(std::nullopt).has_value());
    EXPECT_EQ(FileTime(std::optional<uint64_t>()), FileTime());
    EXPECT_TRUE(FileTime(uint64_t{0}).has_value());
    EXPECT_EQ(*FileTime(uint64_t{0}), 0u);
    // The one value standing for "unknown" reads as the tick before it, never as unknown.
    EXPECT_TRUE(FileTime(UINT64_MAX).has_value());
    EXPECT_EQ(*FileTime(UINT64_MAX), UINT64_MAX - 1);
    FileTime time(uint64_t{42});
    EXPECT_EQ(std::optional<uint64_t>(time), std::optional<uint64_t>(42));
    time.reset();
    EXPECT_EQ(time.value_or(7), 7u);
    EXPECT_EQ(std::optional<uint64_t>(time), std::nullopt);
}

}  // namespace
}  // namespace tovimar
